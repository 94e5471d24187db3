#pragma once
// The one plug shape: the host's calls for a plug whose work is one form. A
// plug-in describes each plug by a shape (its version and title, its Descr,
// what the form does before init, on each show call, for the search and its
// conditions, and what else goes with giving the sheet back) and the kit does
// the rest: makes the form and inits it with the context, publishes the form,
// its display sheet and its search box (as the form declared them, see
// TDocForm), takes their homes before the host docks them and gives them back,
// relays the search calls and answers the version check with the host's error
// box. A plug class on it is its shape and a few lines.

#include "host/plugrt/DocForm.h"
#include "host/plugrt/PlugBase.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <functional>
#include <memory>

namespace tbx {

class tHQExpBase;

// True when the plug's data version equals the one the host passed, letter case
// aside (not trimmed). Otherwise an error box with one OK button: "Вероятно
// работите с по-стара версия на плугина", the title in double quotes after a
// blank when the plug has one, ".", a line break, "Версия изисквана от
// програмата : " and the plug's version, " Версия на базата данни : " and the
// version passed; then false.
bool CheckPlugVersion(const QString& plugVersion, const QString& title, const QString& version);

// The process-wide decimal separator '.' and short date format "dd.mm.yyyy"
// that some plugs set when they are made (never restored).
void SetPlugProcessFormats();

// What a plug does with its form, call by call. Left empty, a call does nothing.
template <class TForm>
struct TFormPlugShape {
    QString Version{};               // the plug's data version
    QString Title{};                 // named in the version box; "" names none
    QString Descr{};                 // published as Descr; "" leaves it empty
    bool SetsProcessFormats = false;
    std::function<void(TForm&)> Prepare{};                 // before Init
    std::function<void(TForm&, tHQExpBase*)> Init{};
    std::function<void(TForm&, int parent)> ShowNew{};     // SetFormBeforeShow
    std::function<void(TForm&, int docId)> ShowStored{};   // SetDTSBeforeShow
    std::function<void(TForm&)> PrepareSearch{};           // SetSPanBeforeShow
    // GetAddCond: the form's answer, or AddCondAnswer with the strings untouched.
    std::function<bool(TForm&, QString&, QString&, QString&)> AddCond{};
    bool ClearsAddCond = false;      // the three strings emptied before the form is asked
    bool AddCondAnswer = false;
    std::function<void(TForm&)> ClearConditions{};         // clearcond
    bool GivesSheetBack = true;      // BackDTS puts the sheet back into its page control
    std::function<void(TForm&)> AfterSheetBack{};          // whatever else BackDTS resets
    bool HasVer = true;              // GetVer gives Version; "" otherwise

    bool CheckVersion(const QString& version) const { return CheckPlugVersion(Version, Title, version); }
};

// The shape over the kit's form base: the calls themselves, written once.
class TFormPlugBase : public tPlugBase {
public:
    ~TFormPlugBase() override;

    void create(tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    void BackDTS() override;
    void SetSPanBeforeShow() override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    void clearcond() override;
    void BackSPan() override;

protected:
    using TFormCall = std::function<void(TDocForm&)>;
    struct TShape {
        QString Version, Title, Descr;
        bool SetsProcessFormats = false;
        std::function<std::unique_ptr<TDocForm>()> Make;
        std::function<void(TDocForm&, tHQExpBase*)> Init;
        std::function<void(TDocForm&, int)> ShowNew, ShowStored;
        TFormCall PrepareSearch, ClearConditions, AfterSheetBack;
        std::function<bool(TDocForm&, QString&, QString&, QString&)> AddCond;
        bool ClearsAddCond = false, AddCondAnswer = false, GivesSheetBack = true, HasVer = true;
    };
    explicit TFormPlugBase(TShape shape);
    TDocForm* form() const { return form_.get(); }

private:
    TShape shape_;
    std::unique_ptr<TDocForm> form_;
};

template <class TForm>
class TFormPlug : public TFormPlugBase {
public:
    using Shape = TFormPlugShape<TForm>;
    explicit TFormPlug(const Shape& shape) : TFormPlugBase(erase(shape)) {}

    TForm* Form() const { return static_cast<TForm*>(form()); }

private:
    template <class... A>
    static std::function<void(TDocForm&, A...)> call(const std::function<void(TForm&, A...)>& f)
    {
        if (!f)
            return {};
        return [f](TDocForm& form, A... a) { f(static_cast<TForm&>(form), a...); };
    }
    static TShape erase(const Shape& s)
    {
        TShape e;
        e.Version = s.Version;
        e.Title = s.Title;
        e.Descr = s.Descr;
        e.SetsProcessFormats = s.SetsProcessFormats;
        e.Make = [prepare = s.Prepare]() -> std::unique_ptr<TDocForm> {
            auto form = std::make_unique<TForm>();
            if (prepare)
                prepare(*form);
            return form;
        };
        e.Init = call(s.Init);
        e.ShowNew = call(s.ShowNew);
        e.ShowStored = call(s.ShowStored);
        e.PrepareSearch = call(s.PrepareSearch);
        e.ClearConditions = call(s.ClearConditions);
        e.AfterSheetBack = call(s.AfterSheetBack);
        if (s.AddCond)
            e.AddCond = [f = s.AddCond](TDocForm& form, QString& a, QString& b, QString& c) {
                return f(static_cast<TForm&>(form), a, b, c);
            };
        e.ClearsAddCond = s.ClearsAddCond;
        e.AddCondAnswer = s.AddCondAnswer;
        e.GivesSheetBack = s.GivesSheetBack;
        e.HasVer = s.HasVer;
        return e;
    }
};

// An entry point's part in making a plug: a version that is not blank is
// checked as passed (untrimmed), then the plug is made and created. Nothing is
// made when the check fails; an exception of the form's init passes on.
template <class TPlug>
std::unique_ptr<tPlugBase> MakePlug(tHQExpBase* HQE, const QString& version)
{
    if (!Trim(version).isEmpty() && !TPlug::CheckVersion(version))
        return nullptr;
    auto plug = std::make_unique<TPlug>();
    plug->create(HQE);
    return plug;
}

} // namespace tbx
