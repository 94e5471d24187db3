// What Tessaro takes from VNObjects through its link: the address editor and
// the exchange class, both living in libvnobjects.so.
#include "vnobjects/VNOAddressEditor.h"
#include "vnobjects/exchange/TOExpImp.h"

#include "tests/support/TestDb.h"

#include <dlfcn.h>

namespace {

// The file a symbol of this process was loaded from.
QString LibraryOf(const void* address)
{
    Dl_info info {};
    // dladdr returns 0 when no loaded object holds the address. The result is then an empty
    // string, which fails the endsWith checks of the callers.
    return dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

class VNObjectsLink : public tbxtest::DbTest {};

} // namespace

TEST_F(VNObjectsLink, TheAddressEditorComesFromVNObjects)
{
    Db().ExecSql("insert into municipality (mun_id, mun_txt) values (601, 'Столична')");
    Db().ExecSql("insert into city (city_id, city_txt, city_munid) values (611, 'София', 601)");
    Db().ExecSql("insert into streets (strt_id, strt_txt) values (651, 'Витоша')");
    // The address refers to the municipality, city and street rows above, so those are inserted
    // first.
    const int id = Scalar("insert into addresses (adr_mun, adr_city, adr_street, adr_number) values (601, 611, 651, '12') "
                          "returning adr_id").toInt();
    TfrmAddress editor;
    editor.init(&Db());
    editor.LoadAddress(id);
    EXPECT_EQ(editor.CurrentAddressId(), id);
    EXPECT_TRUE(editor.GetAddrString().contains("Витоша")) << editor.GetAddrString().toStdString();
    // The meta-object is a static member of the class, so its address tells which library supplied
    // the class.
    EXPECT_TRUE(LibraryOf(&TfrmAddress::staticMetaObject).endsWith("/libvnobjects.so"));
}

TEST_F(VNObjectsLink, TheExchangeClassComesFromVNObjects)
{
    // Starts at 7 so that the 0 expected below can only come from the call itself.
    std::uint32_t exitCode = 7;
    EXPECT_TRUE(vnobjects::TOImpExp::CallWithExitCode("/bin/true", QString(), exitCode, 5000));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(LibraryOf(reinterpret_cast<const void*>(&vnobjects::TOImpExp::CallWithExitCode)).endsWith("/libvnobjects.so"));
}
