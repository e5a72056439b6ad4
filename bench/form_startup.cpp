// Start-up work of ours before the first frame: building a form from its description and painting it.
#include <benchmark/benchmark.h>

#include <memory>

#include "backend/headless/HeadlessBackend.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"

namespace {

// The main window's own regions, with the library's classes standing in for the
// browsing controls.
const char* const kWindow = R"(object MainWnd: TForm
  Width = 564
  Height = 410
  Caption = 'Picture Viewer'
  Font.Height = -14
  Font.Name = 'System'
  Position = poDefaultPosOnly
  object StatusBar: TPanel
    Align = alBottom
    Height = 20
    Alignment = taLeftJustify
    BevelInner = bvLowered
    Caption = 'c:\pictures'
  end
  object DriveTabs: TPanel
    Align = alBottom
    Height = 20
  end
  object ToolBar: TPanel
    Align = alTop
    Height = 24
  end
  object Panel1: TPanel
    Align = alClient
    BevelOuter = bvNone
    object SizeBar: TPanel
      Align = alTop
      Height = 20
    end
    object DirList: TPanel
      Align = alLeft
      Width = 135
    end
    object FileList: TPanel
      Align = alLeft
      Width = 121
    end
    object ImageScrollBox: TScrollBox
      Align = alClient
      object Image: TImage
        Width = 243
        Height = 180
        AutoSize = True
      end
    end
  end
end
)";

void BM_BuildForm(benchmark::State& state) {
  vcl::StartApplication(std::make_unique<backend::THeadlessBackend>());
  for (auto _ : state) {
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form, kWindow, "MainWnd.dfm");
    benchmark::DoNotOptimize(form);
    delete form;
  }
  vcl::EndApplication();
}
BENCHMARK(BM_BuildForm)->Unit(benchmark::kMicrosecond);

void BM_BuildAndFirstFrame(benchmark::State& state) {
  vcl::StartApplication(std::make_unique<backend::THeadlessBackend>());
  for (auto _ : state) {
    vcl::TForm* form = nullptr;
    vcl::Application->CreateForm(form, kWindow, "MainWnd.dfm");
    form->Show();  // paints the whole window once and presents it
    delete form;
  }
  vcl::EndApplication();
}
BENCHMARK(BM_BuildAndFirstFrame)->Unit(benchmark::kMicrosecond);

// A full repaint of a shown window, as after an expose.
void BM_RepaintWindow(benchmark::State& state) {
  vcl::StartApplication(std::make_unique<backend::THeadlessBackend>());
  vcl::TForm* form = nullptr;
  vcl::Application->CreateForm(form, kWindow, "MainWnd.dfm");
  form->Show();
  for (auto _ : state) {
    form->InvalidateFrame();
    form->PaintPending();
  }
  vcl::EndApplication();
}
BENCHMARK(BM_RepaintWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
