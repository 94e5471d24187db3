// The arrows of the tree's includes, and the checker that reads them.
#include "tests/layers/IncludeLayers.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;
using namespace tbxlayers;

namespace {

// An unset variable gives an empty path. The tests that need the real tree assert on that first,
// because an empty root would make every later path relative to whatever folder the test happens
// to run in.
fs::path SourceRoot()
{
    const char* dir = std::getenv("TOBRIX_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

// Turns a verdict into words so that a failed comparison prints "up a layer" against "allowed"
// instead of two bare numbers. A new enumerator needs its own case here, or it shows as "?".
const char* VerdictName(TVerdict v)
{
    switch (v) {
    case TVerdict::Allowed: return "allowed";
    case TVerdict::UpALayer: return "up a layer";
    case TVerdict::HostIntoPlugin: return "host into plug-in";
    case TVerdict::OtherPlugin: return "other plug-in";
    case TVerdict::TestSupport: return "test support";
    case TVerdict::NoLayer: return "no layer";
    }
    return "?";
}

// One row of the table: the line as it would stand in From, and what the checker must say about
// it. To is written relative to the source tree even when the line climbs with "../", and it stays
// empty in allowed rows, where it is not compared.
struct TCase {
    const char* From;
    const char* Line;
    TVerdict Expected;
    const char* To;   // the included file the message must name
};

// Made-up include lines; files that exist are resolved as the compiler would.
const TCase kCases[] = {
    {"host/hqbase/HQDocbase.cpp", R"(#include "host/hqbase/DBBaseMan.h")", TVerdict::Allowed, ""},
    {"host/hqbase/HQDocbase.cpp", R"(#include "DBBaseMan.h")", TVerdict::Allowed, ""},
    {"host/hqbase/HQDocbase.cpp", R"(#include "platform/data/DataSet.h")", TVerdict::Allowed, ""},
    {"host/hqbase/DBBaseMan.cpp", R"(#include "host/comps/Dialogs.h")", TVerdict::UpALayer, "host/comps/Dialogs.h"},
    {"host/hqbase/DBBaseMan.cpp", R"(#include "platform/ui/DialogService.h")", TVerdict::UpALayer,
     "platform/ui/DialogService.h"},
    {"host/comm/Storage.cpp", R"(#include "host/context/HQExpBase.h")", TVerdict::UpALayer, "host/context/HQExpBase.h"},
    {"host/rx/RxQuery.h", R"(#include "host/common/Blink.h")", TVerdict::UpALayer, "host/common/Blink.h"},
    {"host/comps/Dialogs.cpp", R"(#include "host/plugrt/PlugBase.h")", TVerdict::UpALayer, "host/plugrt/PlugBase.h"},
    {"host/originals/OriginalsView.cpp", R"(#include "host/comm/Storage.h")", TVerdict::Allowed, ""},
    {"host/context/HQExpBase.cpp", R"(#include "host/comps/HostDialogs.h")", TVerdict::Allowed, ""},
    {"host/context/HQExpBase.cpp", R"(#include "host/plugrt/PlugNoms.h")", TVerdict::UpALayer, "host/plugrt/PlugNoms.h"},
    {"host/plugrt/PlugBase.cpp", R"(#include "host/app/HostPlugins.h")", TVerdict::UpALayer, "host/app/HostPlugins.h"},
    {"host/app/HostPlugins.cpp", R"(#include "host/plugrt/PlugBase.h")", TVerdict::Allowed, ""},
    {"platform/rtl/SysUtils.cpp", R"(#include "platform/data/DataSet.h")", TVerdict::UpALayer, "platform/data/DataSet.h"},
    {"platform/data/DataSet.cpp", R"(#include "platform/ui/DataGrid.h")", TVerdict::UpALayer, "platform/ui/DataGrid.h"},
    {"platform/ui/DataGrid.cpp", R"(#include "platform/data/DataSet.h")", TVerdict::Allowed, ""},
    {"platform/ui/DataGrid.cpp", R"(#include "host/hqbase/DBBaseMan.h")", TVerdict::UpALayer, "host/hqbase/DBBaseMan.h"},
    {"host/hqbase/HQDocbase.cpp", R"(#include "zeda/act/uAct.h")", TVerdict::HostIntoPlugin, "zeda/act/uAct.h"},
    {"host/app/MainWindow.cpp", R"(  #  include "../../zeda/ZEDAexp.h")", TVerdict::HostIntoPlugin, "zeda/ZEDAexp.h"},
    {"platform/ui/Layout.cpp", R"(#include "vnobjects/uVNObject.h")", TVerdict::HostIntoPlugin, "vnobjects/uVNObject.h"},
    {"host/tests/test_any.cpp", R"(#include "zeda/act/uAct.h")", TVerdict::HostIntoPlugin, "zeda/act/uAct.h"},
    {"host/tests/test_any.cpp", R"(#include "host/app/HostSearch.h")", TVerdict::Allowed, ""},
    {"zeda/act/uAct.cpp", R"(#include "host/plugrt/PlugBase.h")", TVerdict::Allowed, ""},
    {"zeda/act/uAct.cpp", R"(#include "platform/ui/Layout.h")", TVerdict::Allowed, ""},
    {"zeda/act/uAct.cpp", R"(#include "host/app/HostSearch.h")", TVerdict::UpALayer, "host/app/HostSearch.h"},
    {"zeda/tests/test_any.cpp", R"(#include "host/app/HostSearch.h")", TVerdict::Allowed, ""},
    {"zeda/act/uAct.cpp", R"(#include "zeda/tests/test_act_fixture.h")", TVerdict::UpALayer,
     "zeda/tests/test_act_fixture.h"},
    {"zeda/act/uAct.cpp", R"(#include "tests/support/TestDb.h")", TVerdict::TestSupport, "tests/support/TestDb.h"},
    {"host/comps/TNewB.cpp", R"(#include "tests/support/TestDb.h")", TVerdict::TestSupport, "tests/support/TestDb.h"},
    {"zeda/tests/test_any.cpp", R"(#include "tests/support/TestDb.h")", TVerdict::Allowed, ""},
    {"tessaro/uTessaro.cpp", R"(#include "vnobjects/uVNObject.h")", TVerdict::Allowed, ""},
    {"vnobjects/uVNObject.cpp", R"(#include "zeda/subforms/ufrmAddress.h")", TVerdict::Allowed, ""},
    {"vnobjects/uVNObject.cpp", R"(#include "zeda/subforms/ufrmAddress_lists.h")", TVerdict::Allowed, ""},
    {"vnobjects/uVNObject.cpp", R"(#include "zeda/act/uAct.h")", TVerdict::OtherPlugin, "zeda/act/uAct.h"},
    {"vnobjects/uVNObject.cpp", R"(#include "tessaro/uTessaro.h")", TVerdict::OtherPlugin, "tessaro/uTessaro.h"},
    {"zeda/act/uAct.cpp", R"(#include "vnobjects/uVNObject.h")", TVerdict::OtherPlugin, "vnobjects/uVNObject.h"},
    {"ombrels/uOmbrels.cpp", R"(#include "zeda/subforms/ufrmAddress.h")", TVerdict::OtherPlugin,
     "zeda/subforms/ufrmAddress.h"},
    {"host/newpkg/Thing.cpp", R"(#include "host/hqbase/DBBaseMan.h")", TVerdict::NoLayer, "host/hqbase/DBBaseMan.h"},
    {"host/hqbase/Thing.cpp", R"(#include "host/schema/thing.h")", TVerdict::NoLayer, "host/schema/thing.h"},
    // Not includes of the tree: generated files, system headers, a line put out of use.
    {"zeda/act/uAct.cpp", R"(#include "uAct.moc")", TVerdict::Allowed, ""},
    {"host/hqbase/DBBaseMan.cpp", R"(#include <QWidget>)", TVerdict::Allowed, ""},
    {"host/hqbase/DBBaseMan.cpp", R"(// #include "host/comps/Dialogs.h")", TVerdict::Allowed, ""},
};

// A small tree of files in a folder of its own, removed afterwards.
class TTempTree {
public:
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
    // When it fails, root_ stays empty, and the test using the tree checks for that before writing
    // files.
    TTempTree()
    {
        std::string pattern = (fs::temp_directory_path() / "tobrix-layers-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root_ = pattern;
    }
    // The overload with an error code reports a failed removal without a filesystem exception,
    // which must not leave a destructor. The empty check skips a folder that was never made.
    ~TTempTree()
    {
        std::error_code ec;
        if (!root_.empty())
            fs::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const
    {
        // An output stream does not create folders, so the parents come first. The stream is a
        // temporary that closes at the end of its statement, which puts the text on disk before a
        // scan reads it.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

} // namespace

// Runs each row through CheckLine against the real tree, since resolving a name such as
// "DBBaseMan.h" depends on which files lie next to the including one. The made-up line itself need
// not occur in any file.
TEST(IncludeLayers, CaseTableJudgesEachMadeUpLine)
{
    const fs::path root = SourceRoot();
    ASSERT_FALSE(root.empty()) << "TOBRIX_SOURCE_DIR is not set";
    // Counts the verdicts that came back, not the expected ones, so the closing loop shows that
    // the checker really produced each kind.
    std::map<TVerdict, int> seen;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(std::string(c.From) + " | " + c.Line);
        // The 7 is an arbitrary line number that must reappear in the message, as in
        // "host/hqbase/DBBaseMan.cpp:7 includes host/comps/Dialogs.h: ".
        const TViolation v = CheckLine(root, c.From, 7, c.Line);
        EXPECT_STREQ(VerdictName(v.Verdict), VerdictName(c.Expected));
        ++seen[v.Verdict];
        if (c.Expected == TVerdict::Allowed) {
            EXPECT_TRUE(v.Message.empty()) << v.Message;
        } else {
            EXPECT_EQ(v.Include.To, c.To);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with this text. The explanation after the last colon is
            // left free.
            EXPECT_EQ(v.Message.rfind(std::string(c.From) + ":7 includes " + c.To + ": ", 0), 0u) << v.Message;
        }
    }
    // Every kind of wrong include is among the cases, and so are allowed ones.
    for (TVerdict v : {TVerdict::Allowed, TVerdict::UpALayer, TVerdict::HostIntoPlugin, TVerdict::OtherPlugin,
                       TVerdict::TestSupport, TVerdict::NoLayer})
        EXPECT_GT(seen[v], 0) << VerdictName(v);
}

// Checks the whole path from files on disk to messages, with a tree small enough to count by hand
// and two wrong includes in it.
TEST(IncludeLayers, ScanOfATreeNamesBothFilesOfEveryWrongInclude)
{
    TTempTree tree;
    ASSERT_FALSE(tree.Root().empty());
    tree.Write("platform/rtl/Rtl.h", "#pragma once\n");
    tree.Write("host/comps/Dialogs.h", "#pragma once\n#include \"platform/rtl/Rtl.h\"\n");
    tree.Write("host/hqbase/Good.h", "#pragma once\n#include \"platform/rtl/Rtl.h\"\n");
    tree.Write("host/hqbase/Bad.cpp", "#include \"Good.h\"\n\n#include \"host/comps/Dialogs.h\"\n#include <vector>\n");
    // A plug-in may include host/comps, so this line adds to the includes but not to the
    // violations.
    tree.Write("zeda/Z.h", "#pragma once\n#include \"host/comps/Dialogs.h\"\n");
    // From host/app the two steps up lead to the root, so the included file must be reported as
    // zeda/Z.h.
    tree.Write("host/app/App.cpp", "// the shell\n#include \"../../zeda/Z.h\"\n");
    // Outside the checked folders: never read.
    tree.Write("bench/b.cpp", "#include \"zeda/Z.h\"\n");

    const TScan scan = ScanTree(tree.Root());
    // One include each from Dialogs.h, Good.h, Z.h and App.cpp and two from Bad.cpp make six;
    // <vector> and the file in bench do not count.
    EXPECT_EQ(scan.Includes.size(), 6u);
    ASSERT_EQ(scan.Violations.size(), 2u);
    // The indexes rely on a fixed order of the scan, with host/app reported before host/hqbase.
    EXPECT_EQ(scan.Violations[0].Message.rfind("host/app/App.cpp:2 includes zeda/Z.h: ", 0), 0u)
        << scan.Violations[0].Message;
    EXPECT_EQ(scan.Violations[0].Verdict, TVerdict::HostIntoPlugin);
    EXPECT_EQ(scan.Violations[1].Message.rfind("host/hqbase/Bad.cpp:3 includes host/comps/Dialogs.h: ", 0), 0u)
        << scan.Violations[1].Message;
    EXPECT_EQ(scan.Violations[1].Verdict, TVerdict::UpALayer);
}

TEST(IncludeLayers, EveryIncludeOfTheSourceTreePointsDown)
{
    const fs::path root = SourceRoot();
    ASSERT_FALSE(root.empty()) << "TOBRIX_SOURCE_DIR is not set";
    // A wrong root would give a scan with nothing in it, and so no violations. These two checks
    // keep that from passing as a good tree.
    ASSERT_TRUE(fs::is_directory(root / "host")) << root;
    ASSERT_TRUE(fs::is_directory(root / "platform")) << root;

    const TScan scan = ScanTree(root);
    // All messages are joined, so a single failure lists every wrong include at once.
    std::string all;
    for (const TViolation& v : scan.Violations)
        all += v.Message + "\n";
    EXPECT_TRUE(scan.Violations.empty()) << all;

    // The scan read every checked folder that exists, and placed the files it read.
    std::map<std::string, int> perFolder;
    // The key is the part before the first slash: "host/comps/Dialogs.h" counts for "host".
    for (const TInclude& inc : scan.Includes)
        ++perFolder[inc.From.substr(0, inc.From.find('/'))];
    for (const std::string& folder : CheckedFolders()) {
        // A folder missing from the tree is skipped, but one that exists must have given at least
        // one include; an absent key reads as 0 and fails.
        if (fs::is_directory(root / folder)) {
            EXPECT_GT(perFolder[folder], 0) << folder;
        }
    }
    // At least one include must run from host.comps to host.core, which proves that LayerOf gives
    // scanned files real layer names and not just "".
    int placed = 0;
    for (const TInclude& inc : scan.Includes)
        if (LayerOf(inc.From) == "host.comps" && LayerOf(inc.To) == "host.core")
            ++placed;
    EXPECT_GT(placed, 0);
}
