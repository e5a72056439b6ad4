// Test fixtures for the help engine: a private folder, a small help file, the window on the headless backend.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "help/HelpEngine.h"
#include "help/HelpView.h"
#include "help/HelpWnd.h"
#include "vcl/Application.h"

// A folder of its own, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-help-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string file = path_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

// Contents, two topics by context number, one by id only; enough text to wrap.
inline const char* kSmallHelp = R"(@help Small Help
@topic contents
@title Small Help
@contents
Start here. See {link 10 Menu commands} or {link notes the {b notes}}.

@topic menu
@context 10
@title Menu commands
{b Open} opens the file. {i Exit} ends the program.

@topic tools
@context 20
@title Tools
Tool text.

@topic notes
@title Notes
Back to {link contents the start}.
)";

inline win::HelpRequest Request(unsigned command, std::uint64_t data, std::uint64_t owner,
                                const std::string& file = "Small.hlp", std::uint64_t client = 0xc1) {
  win::HelpRequest r;
  r.command = command;
  r.data = data;
  r.client = client;
  r.owner = owner;
  r.file = file;
  return r;
}

// The engine with its window, on the headless backend, finding files in a data folder.
class HelpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<backend::THeadlessBackend>(1024, 768);
    backend_ = backend.get();
    vcl::StartApplication(std::move(backend));
    vcl::Application->CreateForm(help::HelpWnd);
    window_ = help::HelpWnd;
    engine_ = std::make_unique<help::THelpEngine>(*window_, help::THelpLocator({data_.Path()}));
  }
  void TearDown() override {
    engine_.reset();
    vcl::EndApplication();
    help::HelpWnd = nullptr;
  }
  backend::THeadlessSurface* Surface() { return backend_->FindSurface(window_->Surface()->Id()); }
  // The text shown, pieces joined by spaces.
  std::string Shown() const {
    std::string text;
    for (auto& p : window_->View->Pieces()) text += (text.empty() ? "" : " ") + p.text;
    return text;
  }

  TempFolder data_;
  TempFolder requester_;
  backend::THeadlessBackend* backend_ = nullptr;
  help::THelpWnd* window_ = nullptr;
  std::unique_ptr<help::THelpEngine> engine_;
};
