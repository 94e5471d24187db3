/*
 * Describes each plug as a table of texts, flags and callbacks over its form, and connects the
 * plug classes to those tables. A plug's constructor hands its table to the TFormPlug base, and
 * the static CheckVersion of the same class asks the same table, so the two work from one version.
 * The tables are function-local statics, built on first use and shared by the plugs of a class.
 * The two fish plugs get theirs from one builder function that takes their differences as
 * arguments.
 */
#include "zeda/uZEDABP.h"

#include "zeda/act/uAct.h"
#include "zeda/constation/uConstationDoc.h"
#include "zeda/fish/uFishDoc.h"
#include "zeda/pundec/uPunDec.h"
#include "zeda/registers/frmZEDAVoucher.h"
#include "zeda/registers/uZEDABlanks.h"
#include "zeda/registers/uZEDAControl.h"

namespace zeda {

// The extern declarations in the header give these constants external linkage; a namespace-scope
// const would otherwise be local to this unit. A shape reads its version while it is being built,
// so don't create a plug or call CheckVersion from another unit's static initializer, which may
// run before these are set.
const QString FindProtPlugVersion = QStringLiteral("Ver_1.1");
const QString ActPlugVersion = QStringLiteral("Ver_1.1");
const QString BlanksPlugVersion = QStringLiteral("Ver_1.1");
const QString ControlPlugVersion = QStringLiteral("Ver_1.1");
const QString VoucherPlugVersion = QStringLiteral("Ver_1.1");
// Differs from the other seven: "Ver_1.5" or "ver_1.5" matches here, while "Ver_1.1" is refused.
const QString PunDecPlugVersion = QStringLiteral("Ver_1.5");
const QString FishDocPlugVersion = QStringLiteral("Ver_1.1");
const QString FishMoveDocPlugVersion = QStringLiteral("Ver_1.1");

namespace {

// The strings the host passes to GetAddCond go to the form as they come.
template <class F>
auto formAddCond()
{
    // The strings go by reference, so what the form writes lands in the caller's own variables. F
    // can't be deduced and must be named at the call, and the form needs a method spelled exactly
    // GetAddCond.
    return [](F& f, QString& a, QString& b, QString& c) { return f.GetAddCond(a, b, c); };
}

const tbx::TFormPlugShape<TfrmConstationDoc>& constDocShape()
{
    // Designated initializers must follow the declaration order of TFormPlugShape, so a new entry
    // can't go just anywhere. Members left out keep their defaults.
    static const tbx::TFormPlugShape<TfrmConstationDoc> s{
        .Version = FindProtPlugVersion,
        .Title = QStringLiteral("Констативни протоколи"),
        .Descr = QStringLiteral("Въвеждане на Констативни протоколи"),
        .SetsProcessFormats = true,
        .Init = [](TfrmConstationDoc& f, tbx::tHQExpBase* h) { f.Init(h); },
        .ShowNew = [](TfrmConstationDoc& f, int) { f.SetShowMode(2); },
        .ShowStored = [](TfrmConstationDoc& f, int id) { f.SetShowMode(1); f.ShowPlug(id); },
        .PrepareSearch = [](TfrmConstationDoc& f) { f.PrepareSearchPan(); },
        .AddCond = formAddCond<TfrmConstationDoc>(),
        .ClearsAddCond = true,
        .ClearConditions = [](TfrmConstationDoc& f) { f.ClearConditions(); },
    };
    return s;
}

// Both show callbacks drop their int, so a stored id has no influence on what this form shows.
const tbx::TFormPlugShape<TfrmZEDAControl>& controlShape()
{
    // One mode for both show calls; no search box, no sheet given back.
    static const tbx::TFormPlugShape<TfrmZEDAControl> s{
        .Version = ControlPlugVersion,
        .Title = QStringLiteral("Контролно санкционна дейност"),
        .Descr = QStringLiteral("Контролно санкционна дейност"),
        .Init = [](TfrmZEDAControl& f, tbx::tHQExpBase* h) { f.Init(h); },
        .ShowNew = [](TfrmZEDAControl& f, int) { f.SetShowMode(1); },
        .ShowStored = [](TfrmZEDAControl& f, int) { f.SetShowMode(1); },
        .GivesSheetBack = false,
        .HasVer = false,
    };
    return s;
}

// Has its own AddCond lambda because this form spells the method getAddCond, which formAddCond
// can't call. For a stored act with id 57 the form gets SetShowMode(1), then showplug(57).
const tbx::TFormPlugShape<TfrmAct>& actShape()
{
    static const tbx::TFormPlugShape<TfrmAct> s{
        .Version = ActPlugVersion,
        .Title = QStringLiteral("АУАН"),
        .Descr = QStringLiteral("Въвеждане на АУАН"),
        .Init = [](TfrmAct& f, tbx::tHQExpBase* h) { f.Init(h); },
        .ShowNew = [](TfrmAct& f, int) { f.SetShowMode(2); },
        .ShowStored = [](TfrmAct& f, int id) { f.SetShowMode(1); f.showplug(id); },
        .PrepareSearch = [](TfrmAct& f) { f.preparesearchpan(); },
        .AddCond = [](TfrmAct& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearConditions = [](TfrmAct& f) { f.ClearConditions(); },
        .HasVer = false,
    };
    return s;
}

// The one shape whose ShowNew uses its int: with parent 40 the form is put in smInput mode and
// then gets setparentId(40).
const tbx::TFormPlugShape<TfrmPunDec>& punDecShape()
{
    static const tbx::TFormPlugShape<TfrmPunDec> s{
        .Version = PunDecPlugVersion,
        .Title = QStringLiteral("Наказателни постановления"),
        .SetsProcessFormats = true,
        .Init = [](TfrmPunDec& f, tbx::tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TfrmPunDec& f, int parent) { f.setShowMode(smInput); f.setparentId(parent); },
        .ShowStored = [](TfrmPunDec& f, int id) { f.setShowMode(smShow); f.ShowPD(id); },
        .PrepareSearch = [](TfrmPunDec& f) { f.prepareSearchpan(); },
        .AddCond = formAddCond<TfrmPunDec>(),
        .ClearConditions = [](TfrmPunDec& f) { f.clearconditions(); },
    };
    return s;
}

const tbx::TFormPlugShape<TfrmZEDABlanks>& blanksShape()
{
    static const tbx::TFormPlugShape<TfrmZEDABlanks> s{
        .Version = BlanksPlugVersion,
        .Title = QStringLiteral("Бланки"),
        .Descr = QStringLiteral("Регистър Бланки"),
        .Init = [](TfrmZEDABlanks& f, tbx::tHQExpBase* h) {
            f.Init(h);
            // Set after Init, so during Init the pointer still holds its earlier value. It is only
            // an address and doesn't own the form: after plugs A and B are initialized in turn, it
            // points to B's form.
            frmZEDABlanks = &f;   // the form clears it when it is the last one
        },
        .GivesSheetBack = false,
        .HasVer = false,
    };
    return s;
}

const tbx::TFormPlugShape<TVoucherForm>& voucherShape()
{
    static const tbx::TFormPlugShape<TVoucherForm> s{
        .Version = VoucherPlugVersion,
        .Title = QStringLiteral("Квитанции"),
        .Descr = QStringLiteral("Регистър квитанции"),
        .Init = [](TVoucherForm& f, tbx::tHQExpBase* h) { f.Init(h); },
        .AddCondAnswer = true,
        .GivesSheetBack = false,
        .HasVer = false,
    };
    return s;
}

// Returns by value, so each caller keeps a separate shape in its own static.
tbx::TFormPlugShape<TfrmFishDoc> fishShape(const QString& version, const QString& title, const QString& descr,
                                           bool withMPS, int plugId)
{
    // Prepare captures both arguments by value because the lambda outlives this call; captured
    // references would dangle. The other callbacks are the same for both plugs.
    return tbx::TFormPlugShape<TfrmFishDoc>{
        .Version = version,
        .Title = title,
        .Descr = descr,
        .Prepare = [withMPS, plugId](TfrmFishDoc& f) {
            f.SetMPSData(withMPS);
            f.SetPlugID(plugId);
        },
        .Init = [](TfrmFishDoc& f, tbx::tHQExpBase* h) { f.Init(h); },
        .ShowNew = [](TfrmFishDoc& f, int) { f.SetShowMode(2); },
        .ShowStored = [](TfrmFishDoc& f, int id) { f.SetShowMode(1); f.ShowPlug(id); },
        .PrepareSearch = [](TfrmFishDoc& f) { f.PrepareSearchPan(); },
        .AddCond = formAddCond<TfrmFishDoc>(),
        .ClearsAddCond = true,
    };
}

const tbx::TFormPlugShape<TfrmFishDoc>& fishDocShape()
{
    // Prepare will call SetMPSData(false) and SetPlugID(25) on this plug's form.
    static const auto s = fishShape(FishDocPlugVersion, QStringLiteral("Глоби с фиш"),
                                    QStringLiteral("Въвеждане на Глоби с фиш"), false, 25);
    return s;
}

const tbx::TFormPlugShape<TfrmFishDoc>& fishMoveDocShape()
{
    // Same form class, but here Prepare passes true and 26.
    static const auto s = fishShape(FishMoveDocPlugVersion, QStringLiteral("Глоба с фиш (ОД)"),
                                    QStringLiteral("Въвеждане на Глоби с фиш (ОД)"), true, 26);
    return s;
}

} // namespace

tZEDAFindProtPlug::tZEDAFindProtPlug() : TFormPlug(constDocShape()) {}
tZEDAFindProtPlug::~tZEDAFindProtPlug() = default;
bool tZEDAFindProtPlug::CheckVersion(const QString& version) { return constDocShape().CheckVersion(version); }

tZEDAControlPlug::tZEDAControlPlug() : TFormPlug(controlShape()) {}
tZEDAControlPlug::~tZEDAControlPlug() = default;
bool tZEDAControlPlug::CheckVersion(const QString& version) { return controlShape().CheckVersion(version); }

tZEDAActPlug::tZEDAActPlug() : TFormPlug(actShape()) {}
tZEDAActPlug::~tZEDAActPlug() = default;
bool tZEDAActPlug::CheckVersion(const QString& version) { return actShape().CheckVersion(version); }

tHQPunDec::tHQPunDec() : TFormPlug(punDecShape()) {}
tHQPunDec::~tHQPunDec() = default;
bool tHQPunDec::CheckVersion(const QString& version) { return punDecShape().CheckVersion(version); }

tZEDABlanksPlug::tZEDABlanksPlug() : TFormPlug(blanksShape()) {}
tZEDABlanksPlug::~tZEDABlanksPlug() = default;
bool tZEDABlanksPlug::CheckVersion(const QString& version) { return blanksShape().CheckVersion(version); }

TZEDAVoucherPlug::TZEDAVoucherPlug() : TFormPlug(voucherShape()) {}
TZEDAVoucherPlug::~TZEDAVoucherPlug() = default;
bool TZEDAVoucherPlug::CheckVersion(const QString& version) { return voucherShape().CheckVersion(version); }

tZEDAFishDocPlug::tZEDAFishDocPlug() : TFormPlug(fishDocShape()) {}
// Lets a derived plug supply another shape over the same form while remaining a tZEDAFishDocPlug.
tZEDAFishDocPlug::tZEDAFishDocPlug(const Shape& shape) : TFormPlug(shape) {}
tZEDAFishDocPlug::~tZEDAFishDocPlug() = default;
bool tZEDAFishDocPlug::CheckVersion(const QString& version) { return fishDocShape().CheckVersion(version); }

tZEDAFishMoveDocPlug::tZEDAFishMoveDocPlug() : tZEDAFishDocPlug(fishMoveDocShape()) {}
tZEDAFishMoveDocPlug::~tZEDAFishMoveDocPlug() = default;
// Hides the inherited static function, which would check against FishDocPlugVersion. Statics
// aren't virtual, so the class named in the call decides which version is compared; the two match
// only while both constants are "Ver_1.1".
bool tZEDAFishMoveDocPlug::CheckVersion(const QString& version) { return fishMoveDocShape().CheckVersion(version); }

} // namespace zeda
