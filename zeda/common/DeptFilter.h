#pragma once
// The departments whose employees a form's lists are filtered to: a comma
// list of department ids kept as value 1 of the plug's settings key, edited
// with the host's department dialog.

#include <QString>
#include <vector>

namespace tbx {
class tHQExpBase;
class TDBBaseMan;
class tdbputget;
}

namespace zeda {

// The stored list as ids: letters, blanks, repeats and empty items are dropped.
std::vector<int> ParseDeptList(const QString& text);
// The same list written back as "1,2,3": what may reach SQL text or the store.
QString CleanIdList(const QString& text);
// "Отдели за филтриране": the stored list shown in the host's dialog, the new
// one stored (only ids); emptying a list asks first.
void EditFilterDepts(tbx::tHQExpBase& hqe, tbx::TDBBaseMan& db, tbx::tdbputget& settings);

} // namespace zeda
