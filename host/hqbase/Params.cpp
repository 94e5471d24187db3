/*
 * Keeps statement parameters in an ordered list where names match without regard to case.
 * FindParam, ParamByName and Add all rest on IndexOf, a linear scan.
 */
#include "Params.h"

namespace tbx {

int TParams::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TParam* TParams::FindParam(const QString& name)
{
    int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[size_t(i)];
}

TParam& TParams::ParamByName(const QString& name)
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Параметър '%1' не е намерен").arg(name));
    return *p;
}

int TParams::Add(const QString& name, TFieldType type, const QVariant& value)
{
    int i = IndexOf(name);
    // A known name keeps its position, so its $n stays valid in SQL already built.
    if (i >= 0) {
        items_[size_t(i)].DataType = type;
        items_[size_t(i)].Value = ConvertToFieldType(value, type);
        return i;
    }
    // Growing the vector may move its items, so earlier TParam pointers die here.
    items_.emplace_back(name, type, value);
    return int(items_.size()) - 1;
}

} // namespace tbx
