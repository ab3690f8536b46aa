// The string table through LoadText and LoadTextAlt, registered as the
// module's resources the way the library entry point does it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/kernel.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

namespace {

// Registers the module exactly as SchemeTest does, without a screen or device root. TearDown
// clears the instance before unregistering.
class StringTableModule : public testing::Test {
protected:
    void SetUp() override {
        descriptor_.strings = GetStringTable(&descriptor_.stringCount);
        instance_ = RegisterModuleDescriptor(reinterpret_cast<const void*>(&GetStringTable), &descriptor_);
        ASSERT_NE(instance_, nullptr);
        SetResourceInstance(instance_);
    }
    void TearDown() override {
        SetResourceInstance(nullptr);
        UnregisterModuleDescriptor(instance_);
    }

    ModuleDescriptor descriptor_{};
    HINSTANCE instance_ = nullptr;
};

// The drag text has ten spaces on each side, and IDS_VERSION_SUFFIX is a single space. Each text
// is copied into a u16string at once, so reuse of the buffer cannot affect the check.
TEST_F(StringTableModule, TextsByIdAsTheLinesAndDialogsUseThem) {
    struct Case {
        UINT id;
        const char16_t* text;
    } const cases[] = {
        {IDS_ALL_CATEGORIES, u"All Categories"},
        {IDS_DRAG_FEEDBACK, u"          %s (%s to %s)          "},
        {IDS_NO_SUBJECT, u"(No subject)"},
        {IDS_DUE, u"due"},
        {IDS_START, u"start"},
        {IDS_BIRTHDAY_AND_ANNIVERSARY, u"Bday&Anniv"},
        {IDS_TITLE_TIME_STATUS, u"Time Status Bar"},
        {IDS_SCHEME_PROMPT_TITLE, u"Daybrite Color Scheme"},
        {IDS_MINUTES, u"minutes"},
        {IDS_NO_ITEMS, u"No tasks or appointments today"},
        {IDS_YEAR, u"yr"},
        {IDS_YEARS, u"yrs"},
        {IDS_COLOR_SCHEME, u"Color Scheme"},
        {IDS_VERSION_SUFFIX, u" "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(std::u16string(LoadText(c.id)), c.text);
    }
}

// LoadText and LoadTextAlt have separate buffers. A LoadTextAlt result stays intact across a
// LoadText call, and ids with no entry, 9999 and 6, give empty strings.
TEST_F(StringTableModule, TwoTextsCanBeHeldAtOnceAndAMissingIdIsEmpty) {
    LPCWSTR birthday = LoadText(IDS_BIRTHDAY);
    LPCWSTR years = LoadTextAlt(IDS_YEARS);
    EXPECT_EQ(std::u16string(birthday), u"Birthday");
    EXPECT_EQ(std::u16string(years), u"yrs");

    LoadText(IDS_ANNIVERSARY);  // reuses only LoadText's buffer
    EXPECT_EQ(std::u16string(years), u"yrs");
    // Only the later text is compared here; birthday is not read again after LoadText was reused.
    EXPECT_EQ(std::u16string(LoadText(9999)), u"");
    EXPECT_EQ(std::u16string(LoadTextAlt(6)), u"");
}

TEST(StringTable, IdsAreUniqueAndInOrder) {
    UINT count = 0;
    const ModuleString* table = GetStringTable(&count);
    ASSERT_GT(count, 0u);
    // Strictly increasing ids prove both that the ids are unique and that they are sorted.
    for (UINT i = 1; i < count; ++i) EXPECT_LT(table[i - 1].id, table[i].id) << "entry " << i;
}

// When no resource instance is set, LoadText gives an empty string rather than the table's text.
TEST(StringTable, WithoutAModuleLoadTextIsEmpty) {
    SetResourceInstance(nullptr);
    EXPECT_EQ(std::u16string(LoadText(IDS_NO_SUBJECT)), u"");
}

}  // namespace
