#pragma once
// A page control whose sheets, and any box of a form, can be lent to the host
// and taken back. The host docks a sheet (or a search box) into its own
// window through Lend; the form takes it back with TakeBack (BackDTS,
// BackSPan): a sheet returns into its page control at its index with its
// caption, hint and tab visibility, a box returns onto its sheet at its place
// in the layout with its visibility. The lent widget sits in a holder inside
// the host's window; when the host's window goes first, the holder sends the
// widget home, so the host never destroys what it only borrowed.

#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QTabWidget>

namespace tbx {

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    ~TPageControl() override;

    int AddSheet(QWidget* sheet, const QString& caption);
    int IndexOfSheet(QWidget* sheet) const { return indexOf(sheet); }
    void SetSheetVisible(QWidget* sheet, bool visible);   // the tab shown or hidden
    bool SheetVisible(QWidget* sheet) const;
    QWidget* ActivePage() const { return currentWidget(); }
    void SetActivePage(QWidget* sheet) { setCurrentWidget(sheet); }
};

// Where a widget stands at home: a sheet's page control with its index,
// caption, hint, icon, tab visibility and enabling and whether it was the
// current one; a box's parent with its place in the parent's layout (or its
// geometry) and its visibility.
struct TWidgetPlace {
    QPointer<QTabWidget> pages;
    int tabIndex = -1;
    QString caption, hint;
    QIcon icon;
    bool tabVisible = true, tabEnabled = true, wasCurrent = false;

    QPointer<QWidget> home;
    QPointer<QBoxLayout> boxLayout;
    QPointer<QGridLayout> gridLayout;
    int layoutIndex = -1, stretch = 0, gRow = 0, gCol = 0, gRowSpan = 1, gColSpan = 1;
    QRect geometry;
    bool wasVisible = true;
};

// The place w stands at now; an empty place for null or a lent widget.
TWidgetPlace PlaceOf(QWidget* w);
// Puts w back at its place unless it stands there already; for a widget the
// host took without lending it. True when w is home afterwards; false when the
// place is empty or its page control or parent is gone.
bool PutBack(QWidget* w, const TWidgetPlace& place);
// Moves w onto target with no holder, so that target owns it from now on: into
// target's layout (a plain column is made when it has none), shown. Whoever
// gives it back later does so with PutBack and the place taken before.
void PlaceOnto(QWidget* w, QWidget* target);
// TakeBack when w is lent, PutBack otherwise.
bool GiveBackHome(QWidget* w, const TWidgetPlace& place);

// Lends a widget (a sheet of a page control, or a box on a form) to the host:
// it moves into a holder made inside host (added to host's layout when it has
// a box layout) and shows there. Gives the holder; nullptr when w is null.
QWidget* Lend(QWidget* w, QWidget* host);
// Takes a lent widget back home as it was; false when it was not lent.
bool TakeBack(QWidget* w);
bool IsLent(const QWidget* w);

} // namespace tbx
