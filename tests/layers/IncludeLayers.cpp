/*
 * Checks that the quoted includes of the source tree follow its layer order. ScanTree collects the
 * source files and passes each line to CheckLine, which extracts the include, resolves it to a
 * path from the root and has Judge compare the layers of both ends. Layers come from a table of
 * folder prefixes, and what each may include from fixed sets. Plug-ins get rules of their own,
 * with two permitted links between them. Only the scan and the resolving touch the disk; the
 * judgement works on path text alone.
 */
#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace tbxlayers {

namespace {

// Folders of the tree and the layer each belongs to; the longest prefix wins.
struct TFolder {
    const char* Prefix;
    const char* Layer;
};
// Order does not matter, as LayerOf compares lengths. The closing slash keeps a prefix from
// matching a longer folder name: "host/app/" does not match "host/apple/x.h".
const TFolder kFolders[] = {
    {"platform/rtl/", "platform.rtl"},
    {"platform/data/", "platform.data"},
    {"platform/os/", "platform.os"},
    {"platform/ui/", "platform.ui"},
    {"platform/tests/", "platform.tests"},
    {"host/hqbase/", "host.core"},
    {"host/comm/", "host.core"},
    {"host/rx/", "host.core"},
    {"host/comps/", "host.comps"},
    {"host/grid/", "host.comps"},
    {"host/kit/", "host.comps"},
    {"host/originals/", "host.comps"},
    {"host/common/", "host.comps"},
    {"host/context/", "host.context"},
    {"host/plugrt/", "host.plugrt"},
    {"host/app/tests/", "host.tests"},
    {"host/app/", "host.app"},
    {"host/tests/", "host.tests"},
    {"tests/support/", "tests.support"},
    {"zeda/tests/", "zeda.tests"},
    {"zeda/", "zeda"},
    {"vnobjects/tests/", "vnobjects.tests"},
    {"vnobjects/", "vnobjects"},
    {"tessaro/tests/", "tessaro.tests"},
    {"tessaro/", "tessaro"},
    {"ombrels/tests/", "ombrels.tests"},
    {"ombrels/", "ombrels"},
    {"pelvane/tests/", "pelvane.tests"},
    {"pelvane/", "pelvane"},
};

// Each name must equal the plug-in's layer name in kFolders. A new plug-in needs an entry here,
// its folders there and its root in CheckedFolders.
const char* const kPlugins[] = {"zeda", "vnobjects", "tessaro", "ombrels", "pelvane"};

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix)
{
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "zeda" for "zeda" and "zeda.tests"; "" for a layer of the host or platform.
std::string PluginOf(const std::string& layer)
{
    for (const char* p : kPlugins) {
        const std::string name = p;
        if (layer == name || layer == name + ".tests")
            return name;
    }
    return {};
}

bool IsTestLayer(const std::string& layer)
{
    // The dot matters: "tests.support" is not a test layer by this rule.
    return EndsWith(layer, ".tests");
}

bool InHostOrPlatform(const std::string& path)
{
    return StartsWith(path, "host/") || StartsWith(path, "platform/");
}

// Gives the layers that a layer may include besides itself. Each set is written out in full, since
// nothing is inherited from the layers below: a new layer must be added to every set that may use
// it.
const std::set<std::string>& BelowOf(const std::string& layer)
{
    static const std::set<std::string> none;
    static const std::set<std::string> rtl = {"platform.rtl"};
    static const std::set<std::string> data = {"platform.rtl", "platform.data"};
    static const std::set<std::string> platform = {"platform.rtl", "platform.data", "platform.os", "platform.ui"};
    static const std::set<std::string> core = data;   // the database core knows no widget
    static const std::set<std::string> comps = {"platform.rtl", "platform.data", "platform.os", "platform.ui", "host.core"};
    static const std::set<std::string> context = {"platform.rtl", "platform.data", "platform.os", "platform.ui",
                                                  "host.core", "host.comps"};
    static const std::set<std::string> plugrt = {"platform.rtl", "platform.data", "platform.os", "platform.ui",
                                                 "host.core", "host.comps", "host.context"};
    static const std::set<std::string> app = {"platform.rtl", "platform.data", "platform.os", "platform.ui",
                                              "host.core", "host.comps", "host.context", "host.plugrt"};
    static const std::set<std::string> hostTests = {"platform.rtl", "platform.data", "platform.os", "platform.ui",
                                                    "host.core", "host.comps", "host.context", "host.plugrt",
                                                    "host.app", "tests.support"};
    static const std::set<std::string> platformTests = {"platform.rtl", "platform.data", "platform.os", "platform.ui",
                                                        "tests.support"};
    // A plug-in stands on every host package the shell stands on; the shell
    // above it loads it and is reached by the plug-in's tests only.
    static const std::set<std::string>& plugin = app;
    // Adds host.app and tests.support to what the plug-in itself may use. The plug-in's own layer
    // is absent because Judge settles that case before it looks here.
    static const std::set<std::string> pluginTests = hostTests;

    if (layer == "platform.rtl") return none;
    if (layer == "platform.data") return rtl;
    if (layer == "platform.os") return data;
    if (layer == "platform.ui") return platform;
    if (layer == "platform.tests") return platformTests;
    if (layer == "host.core") return core;
    if (layer == "host.comps") return comps;
    if (layer == "host.context") return context;
    if (layer == "host.plugrt") return plugrt;
    if (layer == "host.app") return app;
    if (layer == "host.tests") return hostTests;
    if (!PluginOf(layer).empty()) return IsTestLayer(layer) ? pluginTests : plugin;
    // A layer not named above, such as tests.support, may include no other layer.
    return none;
}

// The links between plug-ins that the deliverables are built with: Tessaro
// links VNObjects, and VNObjects compiles ZEDA's address editor from its source.
bool SidewaysAllowed(const std::string& fromPlugin, const std::string& to)
{
    // The caller strips ".tests" from the including side, so Tessaro's tests have this link too;
    // VNObjects' own tests stay out of reach for both.
    if (fromPlugin == "tessaro" && PluginOf(LayerOf(to)) == "vnobjects" && !IsTestLayer(LayerOf(to)))
        return true;
    // Matches by the start of the path, so the header and the source of the address editor both
    // pass, while the rest of zeda/ does not.
    if (fromPlugin == "vnobjects" && StartsWith(to, "zeda/subforms/ufrmAddress"))
        return true;
    return false;
}

std::string Reason(TVerdict v, const std::string& fromLayer, const std::string& toLayer)
{
    switch (v) {
    case TVerdict::UpALayer:
        return "points up a layer (" + fromLayer + " may not include " + toLayer + ")";
    case TVerdict::HostIntoPlugin:
        return "the host and the platform know no plug-in (" + fromLayer + " -> " + toLayer + ")";
    case TVerdict::OtherPlugin:
        return "a plug-in includes another plug-in outside the allowed links (" + fromLayer + " -> " + toLayer + ")";
    case TVerdict::TestSupport:
        return "product code includes the tests' support (" + fromLayer + " -> " + toLayer + ")";
    case TVerdict::NoLayer:
        // An empty layer name is printed as "?", so the message shows which side has no owner.
        return "a folder that no layer owns (" + (fromLayer.empty() ? std::string("?") : fromLayer) + " -> "
               + (toLayer.empty() ? std::string("?") : toLayer) + ")";
    case TVerdict::Allowed: break;
    }
    return {};
}

} // namespace

std::string LayerOf(const std::string& path)
{
    const TFolder* best = nullptr;
    size_t bestLen = 0;
    for (const TFolder& f : kFolders) {
        const std::string prefix = f.Prefix;
        // Keeps the longest match: "host/app/tests/a.cpp" fits both "host/app/" (9 characters) and
        // "host/app/tests/" (15), and gets host.tests. With no match the result is an empty
        // string.
        if (prefix.size() > bestLen && StartsWith(path, prefix)) {
            best = &f;
            bestLen = prefix.size();
        }
    }
    return best ? best->Layer : std::string();
}

// The order of the tests decides the verdict: unowned folders first, then the same layer, then
// plug-in targets, and only then the sets of BelowOf.
TVerdict Judge(const std::string& from, const std::string& to)
{
    const std::string fromLayer = LayerOf(from);
    const std::string toLayer = LayerOf(to);
    if (fromLayer.empty())
        return InHostOrPlatform(from) ? TVerdict::NoLayer : TVerdict::Allowed;
    // A bare name such as "config.h" that resolves to no known folder passes, but an unlisted
    // folder under host/ or platform/ is reported, so a new folder there has to be given a layer.
    if (toLayer.empty())
        return InHostOrPlatform(to) ? TVerdict::NoLayer : TVerdict::Allowed;   // generated files and the like
    if (fromLayer == toLayer)
        return TVerdict::Allowed;

    const std::string fromPlugin = PluginOf(fromLayer);
    const std::string toPlugin = PluginOf(toLayer);
    if (!toPlugin.empty()) {
        // Holds for the host's tests as well: they belong to no plug-in, so they may not include
        // one.
        if (fromPlugin.empty())
            return TVerdict::HostIntoPlugin;
        // Since equal layers have already returned, this is either tests using their plug-in,
        // which is allowed, or the plug-in using its own tests, which is not.
        if (fromPlugin == toPlugin)
            return IsTestLayer(toLayer) ? TVerdict::UpALayer : TVerdict::Allowed;
        return SidewaysAllowed(fromPlugin, to) ? TVerdict::Allowed : TVerdict::OtherPlugin;
    }
    if (BelowOf(fromLayer).count(toLayer))
        return TVerdict::Allowed;
    // Reached only when the including layer's set lacks tests.support; the test layers have it and
    // returned above.
    if (toLayer == "tests.support")
        return TVerdict::TestSupport;
    return TVerdict::UpALayer;
}

std::string IncludedText(const std::string& line)
{
    // Only quoted includes match. An include in angle brackets, or one behind a line comment,
    // gives an empty text.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::smatch m;
    return std::regex_search(line, m, include) ? m[1].str() : std::string();
}

// Looks beside the including file first, then takes the text as a path from the root. For
// "tessaro/CPexp.h" in tessaro/CPexp.cpp, tessaro/tessaro/CPexp.h does not exist, so the result is
// "tessaro/CPexp.h".
std::string ResolveInclude(const fs::path& root, const std::string& from, const std::string& text)
{
    const fs::path beside = (fs::path(from).parent_path() / text).lexically_normal();
    std::error_code ec;
    // A path that still starts with ".." after normalising leaves the root, so it is not looked
    // up.
    if (!StartsWith(beside.generic_string(), "..") && fs::is_regular_file(root / beside, ec))
        return beside.generic_string();
    // Not checked for existence: a missing file is still judged by its folder.
    return fs::path(text).lexically_normal().generic_string();
}

// For a line without a quoted include the returned Include.Text is empty; callers test that before
// using the verdict.
TViolation CheckLine(const fs::path& root, const std::string& from, int line, const std::string& text)
{
    TViolation v;
    v.Include.From = from;
    v.Include.Line = line;
    v.Include.Text = IncludedText(text);
    if (v.Include.Text.empty())
        return v;
    v.Include.To = ResolveInclude(root, from, v.Include.Text);
    v.Verdict = Judge(from, v.Include.To);
    if (v.Verdict != TVerdict::Allowed)
        v.Message = from + ":" + std::to_string(line) + " includes " + v.Include.To + ": "
                    + Reason(v.Verdict, LayerOf(from), LayerOf(v.Include.To));
    return v;
}

const std::vector<std::string>& CheckedFolders()
{
    // The top-level tests/ folder is not listed, so its files are judged only as targets of an
    // include, never as the including side.
    static const std::vector<std::string> folders = {"platform", "host", "zeda", "vnobjects", "tessaro", "ombrels", "pelvane"};
    return folders;
}

TScan ScanTree(const fs::path& root)
{
    static const std::set<std::string> sourceExt = {".h", ".hpp", ".cpp", ".cc", ".cxx"};
    TScan scan;
    std::vector<std::string> files;
    for (const std::string& folder : CheckedFolders()) {
        std::error_code ec;
        // A folder absent from the tree is skipped, so a partial tree can be scanned too.
        if (!fs::is_directory(root / folder, ec))
            continue;
        for (auto it = fs::recursive_directory_iterator(root / folder, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec)
                break;
            if (it->is_regular_file() && sourceExt.count(it->path().extension().string()))
                files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting gives the same report on every machine.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            // Counted before any test, so lines without an include keep the numbering right,
            // starting at 1.
            ++line;
            TViolation v = CheckLine(root, file, line, text);
            if (v.Include.Text.empty())
                continue;
            // Every quoted include is kept, allowed or not. This copy has to be made before v is
            // moved into the violations.
            scan.Includes.push_back(v.Include);
            if (v.Verdict != TVerdict::Allowed)
                scan.Violations.push_back(std::move(v));
        }
    }
    return scan;
}

} // namespace tbxlayers
