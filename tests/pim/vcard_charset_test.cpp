// Cards as old phones and desktop address books export them: vCard 2.1
// quoted-printable with soft line breaks, and charsets other than UTF-8.
#include <fstream>

#include "pim/importer.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

class VcardCharsetTest : public PimStoreTest {};

TEST_F(VcardCharsetTest, QuotedPrintableAndCharsetsDecodeToTheNamesWritten) {
    struct Row {
        const char* card;
        const char* expected;  // first|last
    } rows[] = {
        {"VERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;;\r\n",
         "J\xC3\xBCrgen|M\xC3\xBCller"},
        // A soft line break: the value continues on the next line without a blank.
        {"VERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;=C5=9E=\r\neyma;;;\r\n",
         "\xC5\x9E" "eyma|\xC3\x96zt\xC3\xBCrk"},
        // The bare 2.1 parameter form.
        {"VERSION:2.1\r\nN;QUOTED-PRINTABLE;CHARSET=UTF-8:Dvo=C5=99=C3=A1k;Anton=C3=ADn\r\n",
         "Anton\xC3\xADn|Dvo\xC5\x99\xC3\xA1k"},
        {"VERSION:2.1\r\nN;CHARSET=ISO-8859-1:Ren\xE9;Fran\xE7ois\r\n", "Fran\xC3\xA7ois|Ren\xC3\xA9"},
        {"VERSION:2.1\r\nN;CHARSET=SHIFT_JIS:\x8E\x52\x93\x63;\x91\xBE\x98\x59\r\n",
         "\xE5\xA4\xAA\xE9\x83\x8E|\xE5\xB1\xB1\xE7\x94\xB0"},
        {"VERSION:3.0\r\nFN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Zo=EB =C6sir\r\n", "Zo\xC3\xAB|\xC3\x86sir"},
        {"VERSION:3.0\r\nN;CHARSET=UTF-8:Dvo\xC5\x99\xC3\xA1k;Anton\xC3\xADn;;;\r\n", "Anton\xC3\xADn|Dvo\xC5\x99\xC3\xA1k"},
        {"VERSION:4.0\r\nN:Equals=Sign;Ann;;;\r\n", "Ann|Equals=Sign"},  // no encoding: "=" stands for itself
    };
    std::string path = device.path() + "/card.vcf";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.card);
        std::ofstream(path, std::ios::binary) << "BEGIN:VCARD\r\n" << row.card << "END:VCARD\r\n";
        ImportSummary summary;
        std::vector<ImportDiagnostic> errors;
        ASSERT_TRUE(ImportFiles(*store, {path}, &summary, &errors)) << (errors.empty() ? "" : errors[0].ToString());
        EXPECT_TRUE(summary.warnings.empty());
        auto contacts = store->ListContacts().value();
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(contacts[0].firstName) + "|" + Utf16ToUtf8(contacts[0].lastName), row.expected);
        ASSERT_TRUE(store->DeleteContact(contacts[0].oid));
    }
}

}  // namespace
}  // namespace pim::test
