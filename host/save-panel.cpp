// save-panel: the reference host's save panel on the command line.
//
//   save-panel [--tiles] [--script FILE|-] [SCOPE.json]
//
// Shows the save scope of SCOPE.json (the built-in sample without a file)
// as the list frame fills it, or runs a script of gestures on the panel.

#include "ZULHostSampleScope.h"
#include "ZULHostSavePanel.h"
#include "ZULHostSaveScope.h"
#include "ZULHostScript.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int BadInput = 2;

const char *const Usage =
    "usage: save-panel [--tiles] [--script FILE|-] [SCOPE.json]\n"
    "  Shows the save panel over the save scope of SCOPE.json (the built-in\n"
    "  sample scope when no file is given).\n"
    "  --tiles          show the objects as tiles in the immersive panel\n"
    "  --script FILE    run the commands of FILE (- for standard input)\n";

} // namespace

int main(int argc, char **argv) {
  bool tiles = false;
  std::string script, scopeFile;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    }
    if (arg == "--tiles") {
      tiles = true;
    } else if (arg == "--script") {
      if (i + 1 >= argc || haveScript) {
        std::cerr << "save-panel: --script needs one file name\n" << Usage;
        return BadInput;
      }
      script = argv[++i];
      haveScript = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::cerr << "save-panel: unknown option " << arg << '\n' << Usage;
      return BadInput;
    } else if (scopeFile.empty()) {
      scopeFile = arg;
    } else {
      std::cerr << "save-panel: one save scope at most\n" << Usage;
      return BadInput;
    }
  }

  std::string error;
  std::unique_ptr<ZULHostSaveScope> scope =
      scopeFile.empty() ? ZULHostSaveScope::LoadText(ZULHostSampleScopeJson(), "sample scope", error)
                        : ZULHostSaveScope::LoadFile(scopeFile, error);
  if (!scope) {
    std::cerr << "save-panel: " << error << '\n';
    return BadInput;
  }

  ZULHostSavePanel panel(*scope, tiles);
  if (!haveScript) {
    panel.Show(std::cout);
    if (tiles)
      panel.ShowImmersivePanel(std::cout);
    return 0;
  }
  if (script == "-")
    return ZULRunScript(std::cin, "<stdin>", panel, std::cout, std::cerr);
  std::ifstream in(script);
  if (!in) {
    std::cerr << "save-panel: " << script << ": cannot be opened\n";
    return BadInput;
  }
  return ZULRunScript(in, script, panel, std::cout, std::cerr);
}
