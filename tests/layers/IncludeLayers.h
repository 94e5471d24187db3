#pragma once
// The arrows between the layers, read from the sources: every #include "..."
// of platform/, host/ and the plug-in folders is placed in the layer of the
// including file and of the included file, and must point down (or stay in
// its layer). The build targets enforce the same picture at link time; this
// check names both files, and also catches a header-only include that the
// linker never sees.

#include <filesystem>
#include <string>
#include <vector>

namespace tbxlayers {

enum class TVerdict {
    Allowed,
    UpALayer,          // the included file is in a layer above the including one
    HostIntoPlugin,    // host or platform includes a plug-in's file
    OtherPlugin,       // a plug-in includes another plug-in outside the allowed links
    TestSupport,       // product code includes the tests' support
    NoLayer,           // a folder of the host or the platform that no layer owns
};

struct TInclude {
    std::string From;      // the including file, relative to the source tree
    int Line = 0;
    std::string Text;      // as written between the quotes
    std::string To;        // the included file, relative to the source tree
};

struct TViolation {
    TInclude Include;
    TVerdict Verdict = TVerdict::Allowed;
    std::string Message;   // "host/hqbase/X.cpp:3 includes host/comps/Dialogs.h: ..."
};

// The layer a file of the tree belongs to ("" when the file is outside the
// folders the check knows: generated files, bench/, ...).
std::string LayerOf(const std::string& path);

// The verdict of one include; path names relative to the source tree.
TVerdict Judge(const std::string& from, const std::string& to);

// The included file of an include line: next to the including file when such a
// file exists, else relative to the source tree. "" when the line is no
// #include "...".
std::string IncludedText(const std::string& line);
std::string ResolveInclude(const std::filesystem::path& root, const std::string& from, const std::string& text);

// One line of a file; empty Message when the line is allowed or no include.
TViolation CheckLine(const std::filesystem::path& root, const std::string& from, int line, const std::string& text);

struct TScan {
    std::vector<TViolation> Violations;
    std::vector<TInclude> Includes;   // every include seen
};

// Every include of the checked folders of the tree (those that exist).
TScan ScanTree(const std::filesystem::path& root);

// The folders scanned: the platform, the host and the plug-ins.
const std::vector<std::string>& CheckedFolders();

} // namespace tbxlayers
