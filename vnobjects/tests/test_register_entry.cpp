// The four register plug-ins as the shell loads them: registration names,
// data versions and the version box, what each plug publishes, gives back and
// answers, who owns the forms, and the kinds their SQL registers.
#include "vnobjects/tests/vno_fixture.h"

#include "host/app/HostPlugins.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/PageControl.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include <dlfcn.h>

using namespace vnotest;

namespace {

QString LibraryPath(const char* lib) { return tbxhost::PluginFolder() + QStringLiteral("/") + QString::fromLatin1(lib); }

// Reports a failure with the loader's own text but still returns, because ASSERT cannot be used in
// a function with a result. The pointer is then null.
std::unique_ptr<tbxhost::TPluginLibrary> Load(const char* lib)
{
    QString error;
    auto l = tbxhost::TPluginLibrary::Load(LibraryPath(lib), error);
    EXPECT_TRUE(l) << lib << ": " << error.toStdString();
    return l;
}

// Keeps the libraries a test loads and stops them in TearDown, before the database context they
// were initialised with is taken down.
class RegisterEntry : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The forms name a missing register program at init; one stands here.
        Exec("insert into hsettings (hsid, hs_num, hs_text) values (17000000, 1, '/bin/true')");
        // Deliberately other formats than the plug-ins work with, so that a test can see that
        // making a plug changes them.
        tbx::SetDecimalSeparator(QChar(','));
        tbx::SetShortDateFormat(QStringLiteral("d.m.yyyy"));
    }
    // Order matters: stop each library, let it go, and only then take down the base fixture whose
    // context it was given. Tests may have stopped a library already, so a second Stop must do no
    // harm.
    void TearDown() override
    {
        for (auto& l : libs)
            l->Stop();
        libs.clear();
        RegisterTest::TearDown();
    }
    // Loads and initialises a library anew at each call. The reference stays good when the vector
    // grows, because the vector holds pointers and the library objects do not move.
    tbxhost::TPluginLibrary& Lib(const char* lib)
    {
        libs.push_back(Load(lib));
        libs.back()->Init(hqe.get());
        return *libs.back();
    }
    std::vector<std::unique_ptr<tbxhost::TPluginLibrary>> libs;
};

// One request for a plug by name and data version: whether a plug comes of it and which message
// appears.
struct TVariant {
    const char* lib;
    const char* name;
    const char* version;
    bool made;
    const char* box;   // the version box, "" none
};

// Letter case is ignored in names and versions, and an empty or all-blank version passes. Other
// blanks count: " Ver_1.5" and "Ver_1.5 " are refused, and the message repeats the version with
// its blank, so two spaces stand before it in the first. A name the library does not know gives no
// plug and no message.
const TVariant kVariants[] = {
    {"libtessaro.so", "tessaro", "", true, ""},
    {"libtessaro.so", "TESSARO", "   ", true, ""},
    {"libtessaro.so", "Tessaro", "ver_1.5", true, ""},
    {"libtessaro.so", "TESSARO", " Ver_1.5", false,
     "Вероятно работите с по-стара версия на плугина \"Констативни протоколи\".\r\n"
     "Версия изисквана от програмата : Ver_1.5 Версия на базата данни :  Ver_1.5"},
    {"libtessaro.so", "TESSARO", "Ver_1.5 ", false,
     "Вероятно работите с по-стара версия на плугина \"Констативни протоколи\".\r\n"
     "Версия изисквана от програмата : Ver_1.5 Версия на базата данни : Ver_1.5 "},
    {"libtessaro.so", "VNOBJECTS", "", false, ""},
    {"libvnobjects.so", "vnobjects", "Ver_1.5", false,
     "Вероятно работите с по-стара версия на плугина.\r\n"
     "Версия изисквана от програмата : Ver_1.17 Версия на базата данни : Ver_1.5"},
    {"libvnobjects.so", "VNObjects", "VER_1.17", true, ""},
    {"libvnobjects.so", "ZEDAActDoc", "", false, ""},
    {"libombrels.so", "ombrels", "Ver_1.4", false,
     "Вероятно работите с по-стара версия на плугина \"Обществени поръчки\".\r\n"
     "Версия изисквана от програмата : Ver_1.5 Версия на базата данни : Ver_1.4"},
    {"libombrels.so", "OMBRELS", "ver_1.5", true, ""},
    {"libpelvane.so", "Pelvane", "Ver_2", false,
     "Вероятно работите с по-стара версия на плугина.\r\n"
     "Версия изисквана от програмата : Ver_1.5 Версия на базата данни : Ver_2"},
    {"libpelvane.so", "PELVANE", "", true, ""},
    {"libpelvane.so", "PROJECTS", "", false, ""},
};

// What a freshly made plug must offer: the object names of its form, sheet and search box, and the
// SQL pieces it adds to a search.
struct TPublished {
    const char* lib;
    const char* name;
    const char* form;
    const char* sheet;
    const char* searchBox;
    const char* searchHome;   // the control the box stands on at home
    // What GetAddCond gives without criteria: the extra columns ticked at start and their joins.
    const char* addfields;
    const char* addfrom;
};

// The SQL pieces are compared character by character, so leading, trailing and double blanks
// belong to the expected text. In the column list each entry is an expression, an equals sign and
// its caption, ended by a semicolon except after the last.
const TPublished kPublished[] = {
    {"libvnobjects.so", "VNOBJECTS", "frmVNOHolder", "tsInput", "bgbSearch", "tsSearch",
     " vnobj_name=Име на Обект;vnobj_city=Населено място;vnobj_address=Адрес;"
     "NMObjType.FCVal_Text as ObjType=Тип обект;NMVnoCateg.FCVal_Text as ObjCateg=Категория",
     " left join VnoDocs srcTD on SRCTD.vnod_id=D.Doc_Id left join vnobjects srcto on srctd.vnod_objid = srcto.vnobj_id "
     "left join fclfvalues  NMVnoCateg on  NMVnoCateg.FCVal_ID=srcto.vnobj_categ "
     "left join fclfvalues  NMObjType on  NMObjType.FCVal_ID=srcto.vnobj_type "},
    {"libtessaro.so", "TESSARO", "frmCPHolder", "tsInput", "grpSrcProt", "scrlbxSearch",
     " tts.tts_protdate as ProtocolDate=Протокол дата;NMResolAuth.res_txt as AuthorName=Съставил;"
     "NMResolWitn1.res_txt as Witn1Name=Свидетел 1;NMObjType.FCVal_Text as ObjType=Вид обект;"
     "cast(case when coalesce(tts.tts_objphone,'')<>'' and coalesce(tts.tts_objmobphone,'')<>'' "
     "then tts.tts_objphone||','||tts.tts_objmobphone "
     "else coalesce(nullif(tts.tts_objphone,''),tts.tts_objmobphone) end as varchar(60)) as phone=Телефон",
     " left join TOTessaro tts on tts.tts_id = D.Doc_Id "
     "left join resolutors_nom NMResolAuth on NMResolAuth.res_id = tts.tts_author_id "
     "left join resolutors_nom NMResolWitn1 on NMResolWitn1.res_id = tts.tts_witness1_id "
     "left join FCLFVALues NMObjType on NMObjType.FCVal_ID = tts.tts_objtype "},
    {"libombrels.so", "OMBRELS", "frmOmbrels", "tsINShow", "bgbSearch", "tsSearch", "", ""},
    // The projects' box names its default columns and their joins also without a criterion.
    {"libpelvane.so", "PELVANE", "frmPRHolder", "tsINShow", "bgbSearch", "tsSearch",
     " NMProjectType.FCVal_Text as ProjectType=Пр. Тип;plv_signature=Пр. Сигнатура;plv_name=Пр. Наименование;"
     "plv_dtstart=Пр. Сключен дог. на;plv_dtapplay=Пр. Срок за кандид.;d.Doc_DTEnd=Пр. Срок;"
     "NMPRJFinance.FCVal_Text as prjFinance=Пр. Финансиране;plv_program=Пр. Програма;"
     "NMPRJStatus.FCVal_Text as prjStatus=Пр. Статус;plv_executor=Пр. Изпълнител;plv_place=Пр. Място на изпълнение;"
     "plv_purpose =Пр. Цели;RNLider.Res_Txt as PrjLider=Пр. Ръководител;"
     "CorsCons.Cor_name as PrjConsultant=Пр. Консултант;plv_results=Пр. Резултати",
     " left join pelvane PRJPelvane on PRJPelvane.plv_id = d.Doc_Id"
     " left join fclfvalues NMProjectType on NMProjectType.FCVal_ID = plv_type"
     " left join fclfvalues NMPRJFinance on NMPRJFinance.FCVal_ID = plv_finance"
     " left join fclfvalues NMPRJStatus on NMPRJStatus.FCVal_ID = plv_statusid"
     " left join resolutors_nom RNLider on RNLider.res_id = d.doc_exec"
     " left join Coresp CorsCons on CorsCons.cor_id = plv_consultant "},
};

// True if some ancestor of the widget has that name. The widget's own name does not count, and
// null gives false.
bool StandsOn(QWidget* w, const char* name)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p->objectName() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

TEST_F(RegisterEntry, NamesAndVersions)
{
    for (const TVariant& v : kVariants) {
        SCOPED_TRACE(std::string(v.lib) + " " + v.name + " '" + v.version + "'");
        // A new script for each request, so the calls counted below belong to this one alone.
        tbx::TScriptedDialogs dlg;
        // An answer is prepared only where a message is expected; elsewhere the list of calls must
        // stay empty.
        if (*v.box)
            dlg.Answer(tbx::mrOk);
        tbxhost::TPluginLibrary& lib = Lib(v.lib);
        tbx::tPlugBase* plug = lib.Create(QString::fromUtf8(v.name), QString::fromUtf8(v.version));
        EXPECT_EQ(plug != nullptr, v.made);
        if (*v.box) {
            ASSERT_EQ(dlg.Calls().size(), 1u);
            EXPECT_EQ(dlg.Calls()[0].Text, QString::fromUtf8(v.box));
            EXPECT_EQ(dlg.Calls()[0].MsgType, tbx::mtError);
            EXPECT_EQ(dlg.Calls()[0].Buttons, tbx::TMsgDlgButtons(tbx::mbOK));
        } else {
            EXPECT_TRUE(dlg.Calls().empty());
        }
        // Stopped before the next request loads the same library again.
        lib.Stop();
    }
}

// Follows one plug of each library through what a host does with it: make it, read what it
// publishes, borrow the search box and the sheet, and give both back.
TEST_F(RegisterEntry, EachPlugPublishesItsFormSheetAndSearchBox)
{
    for (const TPublished& p : kPublished) {
        SCOPED_TRACE(p.name);
        // Set again for each plug, because the one before has left a point as the separator.
        tbx::SetDecimalSeparator(QChar(','));
        tbxhost::TPluginLibrary& lib = Lib(p.lib);
        tbx::tPlugBase* plug = lib.Create(QString::fromLatin1(p.name), QString());
        ASSERT_NE(plug, nullptr);
        // Made with the process formats the forms write and parse with.
        EXPECT_EQ(tbx::DecimalSeparator(), QChar('.'));
        EXPECT_EQ(tbx::ShortDateFormat(), "dd.mm.yyyy");
        ASSERT_NE(plug->InputForm, nullptr);
        EXPECT_EQ(plug->InputForm->objectName(), p.form);
        ASSERT_NE(plug->DisplayTS, nullptr);
        EXPECT_EQ(plug->DisplayTS->objectName(), p.sheet);
        ASSERT_NE(plug->SearchPan, nullptr);
        EXPECT_EQ(plug->SearchPan->objectName(), p.searchBox);
        EXPECT_TRUE(StandsOn(plug->SearchPan, p.searchHome));
        EXPECT_EQ(plug->GetVer(), "");
        EXPECT_EQ(plug->Descr, "");

        // GetAddCond starts from three empty strings, whatever came in.
        QString fields = "x", from = "y", ttl = "z";
        // False means that no criterion was set. The extra columns and joins may be filled all the
        // same, as they are for three of the four plugs.
        EXPECT_FALSE(plug->GetAddCond(fields, from, ttl));
        EXPECT_EQ(fields, QString::fromUtf8(p.addfields));
        EXPECT_EQ(from, QString::fromUtf8(p.addfrom));
        EXPECT_EQ(ttl, "");

        // The search box lent to the host's search window comes home.
        plug->SetSPanBeforeShow();
        QWidget searchWindow;
        searchWindow.setLayout(new QVBoxLayout);
        // From here the box is a child of a window that lives on the stack. It has to be home
        // before the window goes, since a Qt parent deletes its children.
        tbx::Lend(plug->SearchPan, &searchWindow);
        // Shows that the box had really left; otherwise its coming home would prove nothing.
        EXPECT_FALSE(StandsOn(plug->SearchPan, p.searchHome));
        plug->clearcond();
        plug->BackSPan();
        EXPECT_TRUE(StandsOn(plug->SearchPan, p.searchHome));

        // A stored document's sheet docked in the host's window comes home.
        plug->SetDTSBeforeShow(0, 0);
        QTabWidget* pages = plug->InputForm->findChild<QTabWidget*>("pcHolder");
        ASSERT_NE(pages, nullptr);
        // The place among the pages is remembered, because the sheet must return to the same tab
        // and not merely to the same holder.
        const int index = pages->indexOf(plug->DisplayTS);
        EXPECT_GE(index, 0);
        QWidget docWindow;
        docWindow.setLayout(new QVBoxLayout);
        tbx::Lend(plug->DisplayTS, &docWindow);
        // While the sheet is lent it is no longer one of the pages.
        EXPECT_EQ(pages->indexOf(plug->DisplayTS), -1);
        plug->BackDTS();
        EXPECT_EQ(pages->indexOf(plug->DisplayTS), index);
        lib.Stop();
    }
}

// The form is used again for the next document, so the page left open in the last one must not
// stay.
TEST_F(RegisterEntry, OmbrelsOpensItsLotsOnTheFirstPageAfterTheSheetComesBack)
{
    tbxhost::TPluginLibrary& lib = Lib("libombrels.so");
    tbx::tPlugBase* plug = lib.Create(QStringLiteral("OMBRELS"), QString());
    ASSERT_NE(plug, nullptr);
    plug->SetDTSBeforeShow(0, 0);
    QTabWidget* lots = plug->InputForm->findChild<QTabWidget*>("pgcLots");
    ASSERT_NE(lots, nullptr);
    QWidget docWindow;
    docWindow.setLayout(new QVBoxLayout);
    tbx::Lend(plug->DisplayTS, &docWindow);
    // Leaves the second page open, so that the 0 below can only come from giving the sheet back.
    lots->setCurrentIndex(1);
    plug->BackDTS();
    EXPECT_EQ(lots->currentIndex(), 0);
}

// Two plugs of one name must share no form, and stopping the library must delete both forms
// without the host doing it.
TEST_F(RegisterEntry, TwoPlugsOfOneNameHaveTwoFormsAndStopDLLFreesBoth)
{
    for (const TPublished& p : kPublished) {
        SCOPED_TRACE(p.name);
        tbxhost::TPluginLibrary& lib = Lib(p.lib);
        tbx::tPlugBase* a = lib.Create(QString::fromLatin1(p.name), QString());
        tbx::tPlugBase* b = lib.Create(QString::fromLatin1(p.name), QString());
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b);
        EXPECT_NE(a->InputForm, b->InputForm);
        // A QPointer turns null when its widget is deleted, so it can be asked after the stop
        // where a plain pointer would dangle.
        QPointer<QWidget> formA = a->InputForm, formB = b->InputForm;
        lib.Stop();
        EXPECT_TRUE(formA.isNull());
        EXPECT_TRUE(formB.isNull());
    }
}

// The library is stopped while its sheet and search box still stand in the host's windows, without
// BackDTS or BackSPan being called first.
TEST_F(RegisterEntry, StopDLLTakesBackWhatTheHostStillHolds)
{
    for (const TPublished& p : kPublished) {
        SCOPED_TRACE(p.name);
        tbxhost::TPluginLibrary& lib = Lib(p.lib);
        tbx::tPlugBase* plug = lib.Create(QString::fromLatin1(p.name), QString());
        ASSERT_NE(plug, nullptr);
        // Made on the heap so that the test itself decides when the windows go, which is after the
        // stop.
        auto docWindow = std::make_unique<QWidget>();
        docWindow->setLayout(new QVBoxLayout);
        auto searchWindow = std::make_unique<QWidget>();
        searchWindow->setLayout(new QVBoxLayout);
        plug->SetDTSBeforeShow(0, 0);
        plug->SetSPanBeforeShow();
        QPointer<QWidget> sheet = plug->DisplayTS, box = plug->SearchPan;
        tbx::Lend(sheet, docWindow.get());
        tbx::Lend(box, searchWindow.get());
        // Makes sure that the sheet really is in the host's window; otherwise the stop would have
        // nothing to take back.
        ASSERT_TRUE(docWindow->isAncestorOf(sheet));
        // Both widgets must be deleted here, although their parents at this moment belong to the
        // host.
        lib.Stop();
        EXPECT_TRUE(sheet.isNull());
        EXPECT_TRUE(box.isNull());
        // The host's windows go afterwards with nothing of the plug-in in them.
        EXPECT_EQ(docWindow->findChild<QWidget*>(QString::fromLatin1(p.sheet)), nullptr);
        EXPECT_EQ(searchWindow->findChild<QWidget*>(QString::fromLatin1(p.searchBox)), nullptr);
        docWindow.reset();
        searchWindow.reset();
    }
}

// The exported function is called directly, because a library that was loaded but not initialised
// has no context to make a plug with. It must answer null.
TEST_F(RegisterEntry, BeforeInitDLLThereIsNoPlug)
{
    using TCreate = tbx::tPlugBase* (*)(const char*, const char*);
    for (const TPublished& p : kPublished) {
        SCOPED_TRACE(p.lib);
        auto lib = Load(p.lib);   // loaded, never initialised
        // Opening the same path again gives a handle to the library already in memory, so the call
        // meets the same state that Load left.
        void* handle = dlopen(QFile::encodeName(LibraryPath(p.lib)).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        auto create = reinterpret_cast<TCreate>(dlsym(handle, "CreatePlugin"));
        // The exported name must be there, or the call below would go through a null pointer.
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(p.name, ""), nullptr);
        dlclose(handle);   // the shell's own handle keeps it loaded
    }
}

// Goes the shell's own way: load the folder, initialise the libraries, read the kinds from the
// database, then ask for a plug by its registered name.
TEST_F(RegisterEntry, TheShellFindsTheKindsTheirSqlRegisters)
{
    tbxhost::THostPlugins plugins;
    plugins.LoadFolder(tbxhost::PluginFolder());
    plugins.InitAll(hqe.get());
    // Matches the kinds stored in the database with the libraries; KindsOf and Acquire below build
    // on it.
    plugins.ReadKinds(Db());
    struct Kind { const char* lib; const char* name; int plugId; const char* version; };
    for (const Kind k : {Kind{"libvnobjects.so", "VNOBJECTS", 17, "Ver_1.17"}, Kind{"libtessaro.so", "TESSARO", 13, "Ver_1.5"},
                         Kind{"libombrels.so", "OMBRELS", 14, "Ver_1.5"}, Kind{"libpelvane.so", "PELVANE", 15, "Ver_1.5"}}) {
        SCOPED_TRACE(k.name);
        const auto kinds = plugins.KindsOf(QString::fromLatin1(k.lib));
        // Each library has exactly one kind here. The ASSERT also guards the reads of the first
        // element.
        ASSERT_EQ(kinds.size(), 1u);
        EXPECT_EQ(kinds[0].RegName, k.name);
        EXPECT_EQ(kinds[0].PlugId, k.plugId);
        EXPECT_EQ(kinds[0].Version, k.version);
        EXPECT_FALSE(kinds[0].IsRegister);
        // Made with the version the database records: it passes.
        EXPECT_NE(plugins.Acquire(QString::fromLatin1(k.name)), nullptr);
    }
    // Stopped while the database context is still there, since the base fixture takes it down only
    // after the test body.
    plugins.StopAll();
}
