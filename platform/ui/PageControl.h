#pragma once
// A page control whose sheets, and any box of a form, can be lent to the host
// and taken back. The host docks a sheet (or a search box) into its own
// window through Lend; the form takes it back with TakeBack (BackDTS,
// BackSPan): a sheet returns into its page control at its index with its
// caption, hint and tab visibility, a box returns onto its sheet at its place
// in the layout with its visibility. The lent widget sits in a holder inside
// the host's window; when the host's window goes first, the holder sends the
// widget home, so the host never destroys what it only borrowed.

#include <QPointer>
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

// Lends a widget (a sheet of a page control, or a box on a form) to the host:
// it moves into a holder made inside host (added to host's layout when it has
// a box layout) and shows there. Gives the holder; nullptr when w is null.
QWidget* Lend(QWidget* w, QWidget* host);
// Takes a lent widget back home as it was; false when it was not lent.
bool TakeBack(QWidget* w);
bool IsLent(const QWidget* w);

} // namespace tbx
