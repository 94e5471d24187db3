// The import of exchange files from the register program, each case a small
// file: how the object is found (and when no search runs), the chooser, the
// status and its questions, the document with its type, number, date,
// correspondent and the first state of its service, the zone, and a failure
// after the status change that leaves nothing stored.
#include "vnobjects/exchange/TOExpImp.h"
#include "vnobjects/exchange/ufrmObjInfo.h"
#include "vnobjects/tests/vno_fixture.h"

#include "host/hqbase/HQDocbase.h"
#include "host/context/HQExpBase.h"
#include "tests/support/FormLook.h"
#include "tests/support/TestShots.h"
#include "platform/ui/DataGrid.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace vnobjects;
using namespace vnotest;

namespace {

constexpr int kApplicationType = 880006;   // the second document type
constexpr int kNewStatus = 880007;         // key 8
// Service 41 points at state algorithm 5, which SetUp fills with one group and two states, and
// service 42 at algorithm 6, which gets no state rows. The pair therefore covers both outcomes of
// StartServiceAlogorithm.
constexpr int kServiceWithStates = 41;
constexpr int kServiceWithoutStates = 42;

// Records the chooser's layout, then lets the scripted service answer.
class TLayoutSpy : public tbx::TDialogService {
public:
    // SetDialogService hands back the service it replaces, and inner_ keeps that one so that Run
    // and Blink can forward to it. The destructor puts it back, so a spy has to live in a scope
    // inside the lifetime of the service it wraps.
    TLayoutSpy() : inner_(tbx::SetDialogService(this)) {}
    ~TLayoutSpy() override { tbx::SetDialogService(inner_); }
    tbx::TDialogAnswer Run(const tbx::TDialogRequest& r) override
    {
        // Just the row chooser carries a layout of interest. Questions and messages pass straight
        // through and leave the recorded values alone.
        if (r.Kind == tbx::TDialogKind::ChooseRow) {
            Width = r.WindowWidth;
            Widths = r.ColumnWidths;
            // A spy may see more than one chooser, and this list is built by appending, so it is
            // emptied first. Width and Widths are simply overwritten.
            Hidden.clear();
            // A request without data lists no hidden fields instead of dereferencing null.
            // Positions are written counting from 1, so the field at index 4 appears as
            // "5:vnobj_id", and a column that moves changes the text as well as one that becomes
            // visible.
            for (int f = 0; r.Data && f < r.Data->FieldCount(); ++f)
                if (!r.Data->Fields(f).Visible())
                    Hidden << QString::number(f + 1) + ":" + r.Data->Fields(f).FieldName();
        }
        return inner_->Run(r);
    }
    void Blink(QWidget* c, const QString& t, int colour, int count) override { inner_->Blink(c, t, colour, count); }
    int Width = 0;
    std::vector<int> Widths;
    QStringList Hidden;

private:
    tbx::TDialogService* inner_;
};

// Shared ground for the import tests. SetUp extends the sample register with a second document
// type, a second status, services and their states, and the helpers build small XML files and read
// the outcome back as text. gtest makes a new fixture for each test, so the script, the exchange
// object and the file counter start afresh.
class Import : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        InsertSampleRegister();
        // The generated id is kept because it is spliced into the settings text of both document
        // types as "regind=<id>". The prefix of this index is what a number given by the host
        // starts with, as in "ТО-1" further down.
        regind = Scalar("insert into regind_nom (ri_text, ri_prefix) values ('Туристически обекти', 'ТО-') returning regind_id");
        Exec("update fclfvalues set fcval_dii = 'regind=" + regind + "' where fcval_id = 880004");
        // 880006 joins list 17000000 with key 2, so it becomes the second document type, bound to
        // service 41. 880007 is the status that a file names by key 8, not by its id. 880008 is
        // the relation that InsertHolder is expected to write.
        Exec("insert into fclfvalues (fcval_id, fcval_cid, fcval_key, fcval_text, fcval_dii) values "
             "(880006, 17000000, 2, 'Заявление за категоризация', 'regind=" + regind + ";service=41'), "
             "(880007, 13000005, 8, 'Категоризиран', null), (880008, 17000002, 1, 'Собственик', null)");
        Exec("insert into services (service_id, service_txt, service_statealg) values "
             "(41, 'Категоризация', 5), (42, 'Без състояния', 6)");
        state1 = Scalar("insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values "
                        "('Прието', 0, 0, 0, 2) returning pndst_id");
        const QString state2 = Scalar("insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) "
                                      "values ('Разгледано', 1, 0, 0, 2) returning pndst_id");
        // The group is a row of the same table as the states, told apart by pndst_grpfl = 1. It
        // must not be taken for a state when a service starts.
        const QString group = Scalar("insert into pndstates (pndst_txt, pndst_grpfl, pndst_use) values ('Група 1', 1, 2) "
                                     "returning pndst_id");
        Exec("insert into pndstgroups (pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_algid, pndstgr_use) values "
             "(" + group + ", 1, 100, 5, 2)");
        // The expected start is state1, number 101, although state2 with 102 is inserted before it
        // and the group row holds the lower number 100. Code that took the first inserted row, or
        // the lowest number without passing over the group, would log another id and fail the
        // tests.
        Exec("insert into pndstgroups (pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, "
             "pndstgr_use) values (" + state2 + ", 1, 102, 999999, 5, 2), (" + state1 + ", 1, 101, -1, 5, 2)");
        // Init comes last, once the base class has set up the host and the connection and the rows
        // above are in place. An import on an object without Init throws.
        exchange.Init(hqe->GetHQDoc(), &Db());
    }

    // A file of the register program: the root's children as given.
    QString File(const QString& children)
    {
        // The counter gives each file of a test its own name. That matters where a test looks for
        // the file's name in the log, since a reused name could be matched by a line about an
        // earlier file.
        const QString name = Temp() + QStringLiteral("/import-%1.xml").arg(++files);
        QFile f(name);
        // EXPECT and not ASSERT, because the fatal gtest macros need a function returning void and
        // this one returns the name.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The children go in as they are, without escaping, so callers must pass well-formed XML.
        // The file is closed and flushed when f goes out of scope on return, before any caller
        // imports it.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DocExchange>" + children.toUtf8() + "</DocExchange>");
        return name;
    }
    static QString Object(const QString& children) { return "<object>" + children + "</object>"; }
    static QString Holder(const QString& children) { return "<holder>" + children + "</holder>"; }
    // Gives "status|mark" for one object: "880003|" is a status with a null mark, "880007|T" a
    // categorised one. The nulls are turned into empty text because in SQL a single null operand
    // would make the whole concatenation null.
    QString Status(int objId = kObjId)
    {
        // a blank mark shows as "_"
        return Scalar(QString("select coalesce(vnobj_currstatut::text, '') || '|' || case when vnobj_categorized is null "
                              "then '' when vnobj_categorized = ' ' then '_' else vnobj_categorized end "
                              "from vnobjects where vnobj_id = %1").arg(objId));
    }
    // A log that does not exist or cannot be opened reads as empty text. Checks that something was
    // not logged therefore pass without a file, while checks for a logged phrase fail.
    QString Log()
    {
        QFile f(TOImpExp::LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Text that is not a number, the empty text included, comes out as 0 from toInt.
    int Int(const QString& sql) { return Scalar(sql).toInt(); }

    // Tests script the answers here before an import and then read Calls() to see how many dialogs
    // came up. The object is shared by all passes of a loop, which is why loops that count calls
    // begin with ClearRecords.
    tbx::TScriptedDialogs dlg;
    TOImpExp exchange;
    QString regind, state1;
    int files = 0;
};

// This is the opening of the chooser's text, not its caption "Избор на обект". Scripted answers
// are tied to such fragments, as with "ще бъде променен" for the status question.
const QString kChooser = QStringLiteral("Изберете обект от списъка");
const QString kChanged = QStringLiteral("Статутът бе променен успешно");

} // namespace

// How the object is found: the Tobrix id, else the certificate (with or
// without the holder's identifier), else the identifier; nothing to search
// by is a new object; a cancelled chooser is no object.
TEST_F(Import, TheObjectIsFoundByItsKeysOrIsNew)
{
    struct Case {
        const char* name;
        QString object, holder;
        int choose;          // -1 no chooser expected, -2 cancelled, else the row
        int rows;            // rows the chooser lists
        int result;
    };
    // The row counts tell which search ran: certificate 0457 lists two objects, with or without
    // the identifier, while the identifier alone lists one. Certificate 0 and a blank one count as
    // not given, and blanks around or inside a key do not stop a match.
    const Case cases[] = {
        {"no Tobrix id: the certificate or the identifier", "<ObjLicNumber>0457</ObjLicNumber>",
         "<HoldEIK>204567890</HoldEIK>", 0, 2, kObjId},
        {"certificate 0: the identifier alone", "<ObjLicNumber>0</ObjLicNumber>", "<HoldEIK> 204 567 890 </HoldEIK>", 0, 1,
         kObjId},
        {"a certificate with no identifier: the certificate alone", "<ObjLicNumber> 0457 </ObjLicNumber>", "", 0, 2, kObjId},
        {"every key empty: a new object, no search", "<ObjTobrixID>0</ObjTobrixID><ObjLicNumber> </ObjLicNumber>",
         "<HoldEIK>  </HoldEIK>", -1, 0, 0},
        {"a certificate of nobody", "<ObjLicNumber>9999</ObjLicNumber>", "", -1, 0, 0},
        {"the chooser cancelled", "<ObjTobrixID>501</ObjTobrixID>", "", -2, 2, 0},
        {"a Tobrix id of no object: kept, no chooser", "<ObjTobrixID>777</ObjTobrixID>", "", -1, 0, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.ClearRecords();
        if (c.choose >= 0)
            dlg.ChooseRow(c.choose, kChooser);
        else if (c.choose == -2)
            dlg.Cancel(kChooser);
        // Made anew in each pass, so widths seen in one case cannot satisfy the next. It goes out
        // of scope at the end of the pass, also through the continue below, and the scripted
        // service is back in place.
        TLayoutSpy spy;
        const QString file = File("<DocType>0</DocType>" + Object(c.object) + Holder(c.holder));
        // With DocType 0 no document is registered, and ImportTO returns the object's id, or 0
        // when there is none. When a document is registered it returns that document's id instead,
        // as the last part of this test shows.
        EXPECT_EQ(exchange.ImportTO(file), c.result);
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        // No chooser was expected, so there is no recorded request whose layout could be examined.
        if (c.choose == -1) {
            EXPECT_TRUE(dlg.Calls().empty());
            continue;
        }
        ASSERT_EQ(dlg.Calls().size(), 1u);
        const tbx::TDialogRecord& r = dlg.Calls()[0];
        EXPECT_EQ(r.Caption, "Избор на обект");
        EXPECT_EQ(r.Text, "Изберете обект от списъка и натиснете \"OK\" или натиснете бутона \"Отказ\" за да откажете "
                          "синхронизацията на статуса на обекта");
        EXPECT_EQ(r.RowCount, c.rows);
        EXPECT_EQ(r.Items, QStringList({"Вид обект", "Обект-име", "Ползувател", "Ползувател ЕИК", "Район", "Вид улица",
                                        "Бул./Ул.", "Бул/Ул №", "Блок", "Етаж", "Вход", "Ап./№ по схема", "Квартал", "Зона",
                                        "ПК", "Коментар", "Текущ статут"}));
        EXPECT_EQ(spy.Width, 800);
        EXPECT_EQ(spy.Widths, std::vector<int>({150, 100, 250, 250}));
        // The four hidden fields and the seventeen captions above add up to twenty-one fields. The
        // hidden ones still travel with the row, vnobj_id among them, so a change to the query
        // that shifts a column shows up here.
        EXPECT_EQ(spy.Hidden, QStringList({"5:vnobj_id", "19:cor_id", "20:newid", "21:newtext"}));
    }
    // Nothing was stored by any of them.
    EXPECT_EQ(Count("vnodocs"), 1);
    // No case carried ObjNewStatut, so the sample status 880003 and its null mark must be
    // untouched.
    EXPECT_EQ(Status(), "880003|");
    // A cancelled chooser still registers the file's document, about no object.
    dlg.ClearRecords();
    dlg.Cancel(kChooser);
    // The file asks for status 8, but with the chooser cancelled there is no object to give it to.
    // The document is still stored with a null object, and 501 keeps its status although the file
    // names it.
    const int id = exchange.ImportTO(File("<DocType>1</DocType><DocNumber>ВР-5</DocNumber>" +
                                          Object("<ObjTobrixID>501</ObjTobrixID><ObjNewStatut>8</ObjNewStatut>")));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QString("select coalesce(vnod_objid::text, 'null') from vnodocs where vnod_id = %1").arg(id)), "null");
    EXPECT_EQ(Status(), "880003|");
}

// The status from the file: a number that names a status is asked and set
// with the categorised mark; anything else leaves the status as it was, the
// two that look like a key but are none with a line in the log.
TEST_F(Import, TheStatusIsSetOnlyFromAKeyThatNamesAStatus)
{
    struct Case {
        const char* name;
        int objId;
        QString status;      // the ObjNewStatut element, or none
        QString categorized;
        QString question;    // "" none asked
        QString after;
        QString logged;      // "" nothing logged
    };
    // Keys are looked up in the status list: 7 leads to 880003 and 8 to 880007. The mark becomes T
    // for true, F for false and a blank when the element is missing. The question names the old
    // status only if there is one, so the bare object's text has no "от ..." part. A missing,
    // empty or 0 key passes silently, while "abc" and 99 leave a line in the log.
    const Case cases[] = {
        {"7 with true on an object with no status", kBareObjId, "<ObjNewStatut>7</ObjNewStatut>",
         "<ObjCategorized>true</ObjCategorized>",
         "Текущия статут на обект от тип Хотел с име Къща за гости Бор ще бъде променен на Действащ", "880003|T", ""},
        {"8 with false over a status", kObjId, "<ObjNewStatut> 8 </ObjNewStatut>", "<ObjCategorized>false</ObjCategorized>",
         "Текущия статут на обект от тип Хотел с име Хотел \"Родина\" & Ко ще бъде променен от Действащ на Категоризиран",
         "880007|F", ""},
        {"no mark: a blank", kObjId, "<ObjNewStatut>8</ObjNewStatut>", "",
         "ще бъде променен от Действащ на Категоризиран", "880007|_", ""},
        {"missing", kObjId, "", "<ObjCategorized>true</ObjCategorized>", "", "880003|", ""},
        {"empty", kObjId, "<ObjNewStatut></ObjNewStatut>", "", "", "880003|", ""},
        {"0", kObjId, "<ObjNewStatut>0</ObjNewStatut>", "", "", "880003|", ""},
        {"abc", kObjId, "<ObjNewStatut>abc</ObjNewStatut>", "", "", "880003|", "ключът на статута „abc“ не е число"},
        {"a key with no status", kObjId, "<ObjNewStatut>99</ObjNewStatut>", "", "", "880003|", "няма статут с ключ 99"},
        {"7 and 1: what is not a number is no key", kObjId, "<ObjNewStatut>7; update vnobjects set vnobj_name='x'</ObjNewStatut>",
         "", "", "880003|", "не е число"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases change these rows, so each pass resets them. The CASE has no ELSE, which
        // gives 502 a null status while 501 gets 880003 back.
        Exec("update vnobjects set vnobj_currstatut = case vnobj_id when 501 then 880003 end, vnobj_categorized = null "
             "where vnobj_id in (501, 502)");
        // The log outlives a single import. Without the removal a line from an earlier case could
        // satisfy this one or break the check that nothing was logged.
        QFile::remove(TOImpExp::LogPath());
        dlg.ClearRecords();
        dlg.ChooseRow(0, kChooser);
        // A change takes two more dialogs after the chooser, the question and then the success
        // message, which makes the three calls expected below. Without a question the chooser is
        // the single call.
        if (!c.question.isEmpty())
            dlg.Answer(tbx::mrYes, c.question).Answer(tbx::mrOk, kChanged);
        // The name in the file differs from the one in the register on purpose. The checks below
        // show that the import leaves vnobj_name alone and that the log line uses the name from
        // the file.
        const QString file = File(QString("<DocType>0</DocType>") +
                                  Object(QString("<ObjName>обект от регистъра</ObjName><ObjTobrixID>%1</ObjTobrixID>").arg(c.objId)
                                         + c.status + c.categorized));
        EXPECT_EQ(exchange.ImportTO(file), c.objId);
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        EXPECT_EQ(dlg.Calls().size(), c.question.isEmpty() ? 1u : 3u);
        EXPECT_EQ(Status(c.objId), c.after);
        EXPECT_EQ(Scalar("select vnobj_name from vnobjects where vnobj_id = 501"), "Хотел \"Родина\" & Ко");
        if (c.logged.isEmpty()) {
            // Looks for the phrase and not for an empty log, so other lines that an import may
            // write do not fail the case.
            EXPECT_FALSE(Log().contains("статутът не е променен")) << Log().toStdString();
        } else {
            EXPECT_TRUE(Log().contains(c.logged)) << Log().toStdString();
            EXPECT_TRUE(Log().contains(file));
            EXPECT_TRUE(Log().contains("обект от регистъра"));
            EXPECT_TRUE(Log().contains(QString("(№ %1)").arg(c.objId)));
        }
    }
    // "Не" to the question changes nothing and says nothing more.
    dlg.ClearRecords();
    // The last case of the loop left 501 at 880003, so an unchanged "880003|" afterwards does show
    // that the refusal held. Two calls, chooser and question, mean that no message followed.
    dlg.ChooseRow(0, kChooser).Answer(tbx::mrNo, "ще бъде променен");
    EXPECT_EQ(exchange.ImportTO(File("<DocType>0</DocType>" + Object("<ObjTobrixID>501</ObjTobrixID><ObjNewStatut>8</ObjNewStatut>"))),
              kObjId);
    EXPECT_EQ(dlg.Calls().size(), 2u);
    EXPECT_EQ(Status(), "880003|");
    // Silent: no question and no message, the change is made.
    exchange.SetSilendMode(true);
    // Silent mode does not suppress the chooser, so its answer is still scripted and one call is
    // expected. The file has no ObjCategorized, hence the blank mark in "880007|_".
    dlg.ClearRecords();
    dlg.ChooseRow(0, kChooser);
    EXPECT_EQ(exchange.ImportTO(File("<DocType>0</DocType>" + Object("<ObjTobrixID>501</ObjTobrixID><ObjNewStatut>8</ObjNewStatut>"))),
              kObjId);
    EXPECT_EQ(dlg.Calls().size(), 1u);
    EXPECT_EQ(Status(), "880007|_");
}

// The document of the file: its type by its place in the list, the typed or
// the host's number, its date, its object, its correspondent and its start.
TEST_F(Import, TheDocumentIsRegisteredWithItsServicesFirstState)
{
    struct Case {
        const char* name;
        QString file;        // the root's children
        bool chooser;
        QString stored;      // "type|number|date|object"
        int stateRows;       // statelog rows of type 3
        QString corName;     // "" no correspondent
        QString task;        // the first resolution's text, "" none
    };
    const QString obj = Object("<ObjTobrixID>501</ObjTobrixID><ObjLicNumber>0457</ObjLicNumber>");
    // Half past three on 30 March 2025 falls in the hour that Eastern European clocks skip, so a
    // detour through local time could shift it. The task text takes HoldName from the file
    // ("Родина"), else DocAbout ("Справка"), else nothing. The correspondent is found by
    // identifier, so the register's own name "Родина Турс ЕООД" is stored and not the file's
    // shorter one.
    const Case cases[] = {
        {"a declaration with a typed number", "<DocType>1</DocType><DocNumber> ВР-77 </DocNumber>"
         "<DocDate>2025-03-30T03:30:00</DocDate><DocAbout>Справка за 2024</DocAbout>" + obj
             + Holder("<HoldName>Родина</HoldName><HoldEIK>204567890</HoldEIK>"),
         true, "880004|ВР-77|2025-03-30 03:30:00|501", 0, "Родина Турс ЕООД", "На вниманието на Родина"},
        {"a declaration numbered by the host", "<DocType>1</DocType><DocDate>05.02.2025 10:00</DocDate>"
         "<DocAbout>Справка</DocAbout>" + obj + Holder("<HoldEIK>111 222 333</HoldEIK>"),
         true, "880004|ТО-1|2025-02-05 10:00:00|501", 0, "Стар Собственик ООД", "На вниманието на Справка"},
        {"an application: its service's first state", "<DocType>2</DocType><DocNumber>ЗК-1</DocNumber>"
         "<DocDate>2025-01-10T08:00:00</DocDate>" + obj + Holder("<HoldName>Нов Държател ЕТ</HoldName><HoldEIK>999888777</HoldEIK>"
                                                               "<HoldCity>Бургас</HoldCity>"),
         true, "880006|ЗК-1|2025-01-10 08:00:00|501", 1, "Нов Държател ЕТ", ""},
        {"no object: a document without object", "<DocType>1</DocType><DocNumber>ВР-78</DocNumber>"
         "<DocDate>2025-01-11T08:00:00</DocDate>" + Object("<ObjTobrixID>777</ObjTobrixID>"),
         false, "880004|ВР-78|2025-01-11 08:00:00|", 0, "", "На вниманието на "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.ClearRecords();
        if (c.chooser)
            dlg.ChooseRow(0, kChooser);
        // Counted before the import and subtracted afterwards, so rows already in the log, from
        // earlier cases too, do not matter.
        const int stateRows = Int("select count(*) from statelog where stl_type = 3");
        const int id = exchange.ImportTO(File(c.file));
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        ASSERT_GT(id, 0);
        ASSERT_NE(id, kDocId);
        // The empty object of the last case would turn the whole text into null without the
        // coalesce. The date is formatted by the server, so the comparison does not depend on how
        // the client shows timestamps.
        EXPECT_EQ(Scalar(QString("select coalesce(v.vnod_type::text,'') || '|' || d.doc_idtxt || '|' || "
                                 "to_char(d.doc_dtzav, 'YYYY-MM-DD HH24:MI:SS') || '|' || coalesce(v.vnod_objid::text, '') "
                                 "from documents d join vnodocs v on v.vnod_id = d.doc_id where d.doc_id = %1").arg(id)),
                  c.stored);
        EXPECT_EQ(Scalar(QString("select doc_plugid from documents where doc_id = %1").arg(id)), "17");
        EXPECT_EQ(Int("select count(*) from statelog where stl_type = 3") - stateRows, c.stateRows);
        if (c.stateRows) {
            EXPECT_EQ(Scalar(QString("select stl_num || '|' || stl_user || '|' || stl_state || '|' || stl_genres || '|' || "
                                     "stl_comment from statelog where stl_docid = %1").arg(id)),
                      "0|0|" + state1 + "|0|Автоматично генерирано");
            EXPECT_EQ(Scalar(QString("select ds_service from hq_docservices where ds_docid = %1").arg(id)), "41");
        }
        // string_agg over no rows is null, which the coalesce turns into the empty text used for
        // "no correspondent". A second correspondent would appear after a comma, so equality also
        // proves that there is just one.
        EXPECT_EQ(Scalar(QString("select coalesce(string_agg(c.cor_name, ','), '') from doccor d join coresp c "
                                 "on c.cor_id = d.dc_corid where d.dc_docid = %1").arg(id)),
                  c.corName);
        EXPECT_EQ(Scalar(QString("select coalesce(string_agg(tsk_text, ','), '') from hq_tasks where tsk_docid = %1").arg(id)),
                  c.task);
    }
    // The holder new to the register came from the file, once.
    EXPECT_EQ(Scalar("select cor_city from coresp where cor_egn = '999888777'"), "Бургас");
    // The correspondent with that identifier of no object: the latest of them.
    const QString latest = Scalar("insert into coresp (cor_name, cor_egn) values ('Втори със същия', '999888777') returning cor_id");
    const int id = exchange.ImportTO(File("<DocType>1</DocType><DocNumber>ВР-79</DocNumber>" + Object("") +
                                          Holder("<HoldEIK>999888777</HoldEIK>")));
    EXPECT_EQ(Scalar(QString("select dc_corid from doccor where dc_docid = %1").arg(id)), latest);
    EXPECT_EQ(Scalar(QString("select coalesce(vnod_objid::text, 'null') from vnodocs where vnod_id = %1").arg(id)), "null");
}

TEST_F(Import, TheTypeIsTakenByItsPlaceInTheList)
{
    struct Case { const char* name; int docType; bool registers; QString type; };
    // A place beyond the list is treated in two ways. With a single type left, DocType 2 still
    // registers a document, with type 0, whereas DocType 3 registers none and returns the object's
    // id, like DocType 0.
    const Case cases[] = {
        {"DocType 3 registers nothing", 3, false, ""},
        {"DocType 0 registers nothing", 0, false, ""},
        {"DocType 2 with one type in the list: type 0", 2, true, "0"},
    };
    // Moves the second type to another list, leaving one. This works although SetUp has already
    // called Init, because the types are read no earlier than the first import, so the update has
    // to stay ahead of the loop.
    Exec("update fclfvalues set fcval_cid = 17000099 where fcval_id = 880006");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long docs = Count("documents");
        dlg.ChooseRow(0, kChooser);
        // QString::arg replaces each occurrence of %1, so one argument fills both the type and the
        // number: DocType 2 is sent with number "Т-2".
        const int result = exchange.ImportTO(File(QString("<DocType>%1</DocType><DocNumber>Т-%1</DocNumber>").arg(c.docType) +
                                                  Object("<ObjTobrixID>501</ObjTobrixID>")));
        ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
        EXPECT_EQ(Count("documents"), docs + (c.registers ? 1 : 0));
        if (c.registers)
            EXPECT_EQ(Scalar(QString("select vnod_type from vnodocs where vnod_id = %1").arg(result)), c.type);
        else
            EXPECT_EQ(result, kObjId);
    }
    // No type in the list at all: the file is refused, named, and nothing
    // stays. (An exchange object reads the types once: a fresh one.)
    Exec("update fclfvalues set fcval_cid = 17000099 where fcval_cid = 17000000");
    TOImpExp fresh;
    fresh.Init(hqe->GetHQDoc(), &Db());
    dlg.ChooseRow(0, kChooser);
    const QString file = File("<DocType>1</DocType>" + Object("<ObjTobrixID>501</ObjTobrixID>"));
    const long long docs = Count("documents");
    try {
        fresh.ImportTO(file);
        ADD_FAILURE() << "imported";
    } catch (const tbx::EProgramError& e) {
        EXPECT_EQ(e.Message(), "Файлът " + file + " не е внесен: Не са въведени данни за регистрация за типове документи");
    }
    EXPECT_EQ(Count("documents"), docs);
    EXPECT_TRUE(Log().contains("Не са въведени данни за регистрация за типове документи"));
}

TEST_F(Import, AServiceWithoutStatesOrWithoutItsRowWritesNoStateRow)
{
    // Has to precede the first import of this exchange object, which then keeps the list of types
    // it has read.
    Exec("update fclfvalues set fcval_dii = 'regind=" + regind + ";service=42' where fcval_id = 880006");
    dlg.ChooseRow(0, kChooser);
    const int id = exchange.ImportTO(File("<DocType>2</DocType><DocNumber>ЗК-2</DocNumber>" + Object("<ObjTobrixID>501</ObjTobrixID>")));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Int(QString("select count(*) from statelog where stl_docid = %1").arg(id)), 0);
    // The service is recorded for the document even though it has no first state. The missing
    // state row and the link to the service are separate outcomes.
    EXPECT_EQ(Scalar(QString("select ds_service from hq_docservices where ds_docid = %1").arg(id)), "42");
    // The return value tells whether a state row was written. The calls run from an unknown
    // service through one without states to one with them, so the row found at the end can come
    // only from the last call.
    EXPECT_FALSE(exchange.StartServiceAlogorithm(id, 4242));   // no such service
    EXPECT_FALSE(exchange.StartServiceAlogorithm(id, kServiceWithoutStates));
    EXPECT_TRUE(exchange.StartServiceAlogorithm(id, kServiceWithStates));
    EXPECT_EQ(Scalar(QString("select stl_state from statelog where stl_docid = %1 and stl_type = 3").arg(id)), state1);
}

// A failure after the status change takes the change back with everything
// else of the file, shows no success and reaches the caller with the file's name.
TEST_F(Import, AFailureAfterTheStatusChangeLeavesNothingStored)
{
    // The trigger refuses the insert into vnodocs, a step that comes after the status has been
    // changed. The failure then hits with work already done in the transaction, which is what has
    // to be taken back.
    Exec("create function t_refuse() returns trigger language plpgsql as $$ begin raise exception 'отказ на сървъра'; end $$");
    Exec("create trigger t_refuse before insert on vnodocs for each row execute function t_refuse()");
    const long long docs = Count("documents");
    const long long cors = Count("coresp");
    // Only the chooser and the question are answered. The success message has no scripted answer,
    // because it must not appear before the whole file is stored.
    dlg.ChooseRow(0, kChooser).Answer(tbx::mrYes, "ще бъде променен от Действащ на Категоризиран");
    // The holder is unknown to the register, so a full import adds a row to coresp. That makes the
    // unchanged count below a real check of the rollback.
    const QString file = File("<DocType>1</DocType><DocNumber>ВР-90</DocNumber>" +
                              Object("<ObjTobrixID>501</ObjTobrixID><ObjNewStatut>8</ObjNewStatut>"
                                     "<ObjCategorized>true</ObjCategorized>") +
                              Holder("<HoldName>Съвсем нов</HoldName><HoldEIK>123123123</HoldEIK>"));
    try {
        exchange.ImportTO(file);
        ADD_FAILURE() << "imported";
    } catch (const tbx::EProgramError& e) {
        EXPECT_TRUE(e.Message().startsWith("Файлът " + file + " не е внесен: ")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("отказ на сървъра"));
    }
    ASSERT_TRUE(dlg.Failures().isEmpty()) << dlg.Failures().join(" | ").toStdString();
    EXPECT_FALSE(dlg.Texts().join("|").contains(kChanged));
    EXPECT_EQ(Status(), "880003|");
    EXPECT_EQ(Count("documents"), docs);
    EXPECT_EQ(Count("coresp"), cors);
    EXPECT_TRUE(Log().contains("отказ на сървъра"));
    // A transaction left open would keep the connection in its failed state, and PostgreSQL would
    // refuse the statements that follow, the drop of the trigger among them.
    EXPECT_FALSE(Db().InTransaction());
    // Once the cause is gone the same file stores it all, once.
    Exec("drop trigger t_refuse on vnodocs");
    dlg.ChooseRow(0, kChooser).Answer(tbx::mrYes, "ще бъде променен").Answer(tbx::mrOk, kChanged);
    const int id = exchange.ImportTO(file);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Status(), "880007|T");
    // Exactly one more document and one more correspondent than before the first attempt, so the
    // failed run left neither rows behind nor anything that stops a repeat.
    EXPECT_EQ(Count("documents"), docs + 1);
    EXPECT_EQ(Count("coresp"), cors + 1);
}

TEST_F(Import, AFileThatCannotBeReadIsNamedAndAsksNothing)
{
    struct Case { const char* name; QByteArray bytes; QString reason; };
    // Raw bytes and not File(), since the first case needs a different root. The second case names
    // a real object, 501, yet its impossible date must be reported before any chooser opens.
    const Case cases[] = {
        {"no exchange file", "<Other/>", "липсва елементът DocExchange"},
        {"a DocDate that is no date", "<DocExchange><DocType>1</DocType><DocDate>31.02.2025</DocDate>"
                                      "<object><ObjTobrixID>501</ObjTobrixID></object></DocExchange>",
         "Елементът DocDate съдържа „31.02.2025“, което не е дата"},
        {"a Tobrix id that is no number", "<DocExchange><object><ObjTobrixID>x1</ObjTobrixID></object></DocExchange>",
         "Елементът ObjTobrixID трябва да съдържа цяло число"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = Temp() + "/bad.xml";
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // f is still in scope during the import, so without this close the bytes could remain in
        // its buffer and the reader would find an incomplete file.
        f.close();
        try {
            exchange.ImportTO(name);
            ADD_FAILURE() << "imported";
        } catch (const tbx::EProgramError& e) {
            EXPECT_TRUE(e.Message().startsWith("Файлът " + name + " не е внесен: ")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
        EXPECT_TRUE(dlg.Calls().empty());
    }
    TOImpExp bare;
    EXPECT_THROW(bare.ImportTO(Temp() + "/bad.xml"), tbx::EProgramError);
}

TEST_F(Import, ZonesObjectsAndHolders)
{
    Exec("insert into zone_nom (zn_id, zn_txt) values (642, 'София')");
    const long long zones = Count("zone_nom");
    // Case, surrounding blanks and a hyphen make no difference to the match, so " софия " and
    // "СО-ФИЯ" both give 642. A blank name gives 0 and, as the count shows, adds no zone.
    EXPECT_EQ(exchange.FindZone(" софия "), 642);
    EXPECT_EQ(exchange.FindZone("СО-ФИЯ"), 642);
    EXPECT_EQ(exchange.FindZone("  "), 0);
    EXPECT_EQ(Count("zone_nom"), zones);
    // An unknown name is inserted and its new id returned. Comparing that id with the last value
    // of the sequence shows that it was drawn from there, so later inserts will not collide with
    // it.
    const int made = exchange.FindZone("Нова зона");
    EXPECT_EQ(QString::number(made), Scalar("select last_value from gen_zone_nom_id"));
    EXPECT_EQ(Scalar(QString("select zn_txt || '|' || zn_state from zone_nom where zn_id = %1").arg(made)), "Нова зона|T");

    // A new object from the file, its type and zone made where missing.
    dlg.ChooseRow(0, kChooser);
    // InsertObject and InsertHolder work from the data of the file last imported, so this import
    // has to come first. With DocType 0 and no new status it stores nothing by itself.
    exchange.ImportTO(File("<DocType>0</DocType>" +
                           Object("<ObjTobrixID>501</ObjTobrixID><ObjName>Вила Изгрев</ObjName><ObjType>Вила</ObjType>"
                                  "<ObjZone>софия</ObjZone><ObjCategory>3</ObjCategory><ObjLicNumber>1200</ObjLicNumber>"
                                  "<ObjMobPhone>0888</ObjMobPhone>") +
                           Holder("<HoldName>Изгрев ООД</HoldName><HoldEIK>303030303</HoldEIK><HoldMOL>Анна</HoldMOL>")));
    const int obj = exchange.InsertObject();
    ASSERT_GT(obj, 0);
    EXPECT_EQ(QString::number(obj), Scalar("select last_value from gen_vnobj_id"));
    // The joined text shows each lookup resolved: the type "Вила" was missing and is made in list
    // 17000001, "софия" finds the existing zone 642, and category key 3 becomes the value id
    // 880002.
    EXPECT_EQ(Scalar(QString("select o.vnobj_name || '|' || t.fcval_text || '|' || t.fcval_cid || '|' || o.vnobj_zone || '|' || "
                             "o.vnobj_categ || '|' || o.vnobj_udnum || '|' || o.vnobj_gsm from vnobjects o "
                             "join fclfvalues t on t.fcval_id = o.vnobj_type where o.vnobj_id = %1").arg(obj)),
              "Вила Изгрев|Вила|17000001|642|880002|1200|0888");
    // Needs the id returned by InsertObject, because it writes the relation row between that
    // object and the holder. The relation is 880008, the row added in SetUp.
    exchange.InsertHolder(obj);
    EXPECT_EQ(Scalar(QString("select c.cor_name || '|' || c.cor_molname || '|' || r.vnocr_relation || '|' || "
                             "(r.vnocr_id = (select last_value from gen_vnocorsrelation_id)) from vnocorsrelation r "
                             "join coresp c on c.cor_id = r.vnocr_corid where r.vnocr_vnoid = %1").arg(obj)),
              "Изгрев ООД|Анна|880008|true");
    // The type that exists is reused; a category key with no value gives 0.
    EXPECT_EQ(exchange.GetObjTypeID(" хотел "), 880001);
    EXPECT_EQ(exchange.GetObjCategoryID(3), 880002);
    EXPECT_EQ(exchange.GetObjCategoryID(9), 0);
}

TEST_F(Import, TheInformationFormShowsWhatTheRegisterSends)
{
    TObjInfoForm form;
    // ImportTO fills the form while it runs, so the form must be set before the import.
    exchange.SetInfoForm(&form);
    dlg.ChooseRow(0, kChooser).Answer(tbx::mrYes, "ще бъде променен").Answer(tbx::mrOk, kChanged);
    exchange.ImportTO(File("<DocType>0</DocType>" +
                           Object("<ObjTobrixID>501</ObjTobrixID><ObjType>Хотел</ObjType><ObjName>Родина</ObjName>"
                                  "<ObjNewStatut>8</ObjNewStatut><ObjFullAddress><Rajon>Средец</Rajon>"
                                  "<Street>бул. Витоша</Street><StreetNumber>12</StreetNumber><Block>3</Block>"
                                  "<Entrance>А</Entrance></ObjFullAddress>") +
                           Holder("<HoldName>Родина Турс ЕООД</HoldName><HoldEIK>204567890</HoldEIK>"
                                  "<HoldAddress>ул. Шипка 5</HoldAddress>")));
    EXPECT_EQ(form.windowTitle(), "Тобрикс Офис - получаване на данни от ПП Регистър");
    EXPECT_EQ(form.grpInfo->title(), "Информация за обект, изпращана от ПП Регистър");
    // Elements that the file leaves out produce no line at all: there is no floor in the address
    // and none is listed between "Блок" and "Вход".
    EXPECT_EQ(form.mmObjInfo->toPlainText().split('\n'),
              QStringList({"----------Данни за обект-----------------", "Тип - Хотел", "Име - Родина", "Район - Средец",
                           "Бул/ул - бул. Витоша", "Бул/ул № - 12", "Блок - 3", "Вход - А",
                           "----------Данни за ползувател-----------------", "Име - Родина Турс ЕООД", "ЕИК - 204567890",
                           "Адрес - ул. Шипка 5"}));
    // The panel names the status that the file asks for, key 8 resolved to its text, and not the
    // one the object had before.
    EXPECT_EQ(form.pnlStatut->text(), "Нов статут : Категоризиран");
    EXPECT_TRUE(form.pnlStatut->font().bold());
    EXPECT_EQ(form.pnlStatut->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The object as the register holds it.
    EXPECT_EQ(form.grdObjData->ColumnCaptions(), QStringList({"Вид обект", "Обект-име", "Текущ статут", "Адрес"}));
    form.show();
    tbxtest::ExpectLooksRight(&form);
    const QString path = tbxtest::ShotPath("vno-import-info.png");
    ASSERT_TRUE(form.grab().save(path)) << path.toStdString();
}

TEST_F(Import, ThePictureOfTheChooser)
{
    // The real chooser, looked at and then cancelled as a clerk would.
    tbx::TDialogService* scripted = tbx::SetDialogService(nullptr);
    bool looked = false;
    // ImportTO does not return while the chooser is open, so the inspection is queued beforehand
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(300, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // In a lambda a failed ASSERT leaves the lambda and not the test. The flag then stays
        // false, and the check after the import reports that the window was never examined.
        ASSERT_NE(d, nullptr);
        looked = true;
        EXPECT_EQ(d->windowTitle(), "Избор на обект");
        EXPECT_EQ(d->width(), 800);
        tbxtest::ExpectLooksRight(d);
        EXPECT_TRUE(d->grab().save(tbxtest::ShotPath("vno-import-chooser.png")));
        // Ends the modal loop. Without it the import would wait for a user and the test would
        // hang.
        d->reject();
    });
    const int id = exchange.ImportTO(File("<DocType>0</DocType>" + Object("<ObjTobrixID>501</ObjTobrixID>")));
    // Put back before the checks, so the scripted service is in place again however they turn out.
    tbx::SetDialogService(scripted);
    EXPECT_TRUE(looked);
    EXPECT_EQ(id, 0);
}
