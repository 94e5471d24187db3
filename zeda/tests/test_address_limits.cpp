// Every text row of the address editor holds no more than its column of the
// addresses table: a longer entrance, floor or number never makes the save of
// the whole document fail.
#include "zeda/tests/address_editor_fixture.h"

#include "platform/ui/VerticalGrid.h"

#include <QLineEdit>

using namespace adrtest;

namespace {

class AddressLimitsTest : public AddressEditorTest {
protected:
    // The column's length as the table declares it; 0 for a text without limit.
    int ColumnLimit(const QString& column)
    {
        const QString n = Scalar(QStringLiteral("select character_maximum_length from information_schema.columns "
                                                "where table_name = 'addresses' and column_name = '%1'")
                                     .arg(column));
        return n.toInt();
    }
};

TEST_F(AddressLimitsTest, EveryTextRowHoldsWhatItsColumnHolds)
{
    const std::pair<tbx::TcxEditorRow*, const char*> rows[] = {
        {frm->editorNumber, "adr_number"}, {frm->editorBlock, "adr_block"},         {frm->editorEntrance, "adr_entr"},
        {frm->editorFloor, "adr_floor"},   {frm->editorApartment, "adr_apart"},     {frm->editorPostCode, "adr_postcode"},
        {frm->editorComment, "adr_comment"},
    };
    ASSERT_EQ(Scalar("select count(*) from information_schema.columns where table_name = 'addresses' "
                     "and data_type in ('character varying', 'text')"),
              QString::number(std::size(rows)))
        << "every text column of the table has its row here";
    ASSERT_EQ(ColumnLimit("adr_entr"), 24);
    frm->SetInInsert(true);
    frm->SetDefaultMunicipality(munSofia);
    for (const auto& [row, column] : rows) {
        SCOPED_TRACE(column);
        const int limit = ColumnLimit(QString::fromLatin1(column));
        EXPECT_EQ(row->MaxLength(), limit);
        // The clerk types more than fits: the row keeps what the column holds.
        const QString typed = QString(limit > 0 ? limit + 6 : 300, QChar(u'Б'));
        frm->vgAddress->SetFocusedRow(row);
        auto* le = qobject_cast<QLineEdit*>(row->Editor());
        ASSERT_NE(le, nullptr);
        le->setText(typed);
        emit le->textEdited(le->text());
        EXPECT_EQ(row->Value().toString().size(), limit > 0 ? limit : 300);
    }
    const int id = frm->SaveAddress();
    ASSERT_GT(id, 0) << "the address is stored whole";
    EXPECT_EQ(Scalar(QStringLiteral("select adr_entr from addresses where adr_id = %1").arg(id)), QString(24, QChar(u'Б')));
    EXPECT_EQ(Scalar(QStringLiteral("select length(adr_comment) from addresses where adr_id = %1").arg(id)), "300");
}

} // namespace
