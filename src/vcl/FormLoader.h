// Builds a form's components from its description, through the class registry.
#pragma once

#include <string>
#include <string_view>

#include "vcl/Classes.h"
#include "vcl/FormParser.h"

namespace vcl {

class TFormLoader {
 public:
  // Creates root's components, sets their properties and events, binds root's fields,
  // resolves references and then runs Loaded on root and each component in creation
  // order. The description's top object must be of root's registered class. Every
  // failure is an EFormError naming the file and the line.
  static void Load(TComponent& root, std::string_view text, const std::string& fileName);
  // Reads the description that root's class names from the embedded resources.
  static void LoadFromResource(TComponent& root);
};

}  // namespace vcl
