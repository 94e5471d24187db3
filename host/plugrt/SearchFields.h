#pragma once
// Search helpers of the plug forms: the join list of a search, the extra result
// columns a user ticked, and the text and date conditions with their readable
// criteria. Every condition begins with "AND"; its values are typed parameters.

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/Params.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <vector>

class QToolButton;
class QWidget;

class QListWidget;

namespace tbx {

class TCheckListBox;

// Join list: an alias and its join clause, and whether the search needs it.
// Aliases are compared without regard to case.
class ttbllist {
public:
    void addtr(const QString& alias, const QString& join, int selected = 0);
    void ClearSelection();
    bool Select(const QString& alias) { return setselected(alias, true); }
    bool setselected(const QString& alias, bool on);   // false when the alias is unknown
    bool getSelected(const QString& alias) const;
    // The join clauses of the selected aliases, in the order they were added.
    QString gettbls() const;
    int Count() const { return int(items_.size()); }

private:
    struct Item { QString alias, join; bool selected = false; };
    int indexOf(const QString& alias) const;
    std::vector<Item> items_;
};

// The extra result columns: entries "caption=expression" or
// "caption=expression@alias", one per item of the check list. For every ticked
// item, in list order, "expression=caption" is added, joined by ";", with the
// leading ";" turned into a blank; the aliases of ticked items are selected.
// An expression ending in "#Sum" (a column the host adds up) gives
// "expression=caption#Sum".
QString getAddFields(const QListWidget* checkList, const QStringList& entries, ttbllist& joins, QString& fields);
QString getAddFields(const std::vector<bool>& checked, const QStringList& entries, ttbllist& joins, QString& fields);

// A text condition "AND(...)" over column, "" when the trimmed text is empty.
// option 0: the column compared as it is; 1: the same, a blank inside the text
// standing for any run of characters; 2: both sides in their search form
// (udf_aclearstr / AClearStr). matchState: 0 begins with, 1 contains, 2 equals.
// The readable criterion is label with the text in place of "%s", or label
// followed by the text, appended to readable.
QString GetSrcStringPRM(const QString& text, TParams& params, TDBBaseMan* db, int option, const QString& label,
                        const QString& column, QString& readable, int matchState);
// "AND(column between $a and $b)" from the start of dateFrom's day to the end of
// dateTo's day; readable gets ";" and readableFmt with both dates ("dd.mm.yyyy").
QString GetDateConditionPRM(TDateTime dateFrom, TDateTime dateTo, const QString& column, const QString& readableFmt,
                            TDBBaseMan* db, TParams& params, QString& readable);

// Narrows the search-hit table by a select of document ids. The first group of
// criteria of a search fills the empty table ("insert into " the table, then
// glue, then select); every later group removes the ids its select does not
// give. The table's name goes in checked (TDBBaseMan::USHTable), as in the
// host's own search, whatever a plug-in set it to. With a log place, the
// statement that runs (the insert or the delete, not only its select) goes to
// the debug log with its parameters first.
void NarrowSearchHits(TDBBaseMan& db, const QString& select, TParams& params, const QString& glue = QStringLiteral(" "),
                      const QString& logPlace = QString());

// The box of extra result columns every document search offers: the column
// list with "Всички", "Изчисти" and "Обратно" under it. The three buttons are
// made into the form's members, named after them, and laid out in box.
void LayoutExtraFields(QWidget* box, QWidget* list, QToolButton*& sbSelectAll, QToolButton*& sbDeselectAll,
                       QToolButton*& sbReverseSelect);
// The column list of that box: each entry ("caption=column...") by its caption.
void ListExtraFields(TCheckListBox* list, const QStringList& entries);

} // namespace tbx
