// The category table from the device's categories database, the filter it
// drives, its saved "Filter" value and the category menu.
#include "agenda/agenda_fixture.h"

#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/core/plugin_state.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/host/window_commands.h"
#include "plugin/agenda/saved_filter.h"
#include "plugin/agenda/category_menu.h"

using Texts = std::vector<std::u16string>;

namespace {

const SYSTEMTIME kDay = At(2024, 3, 14);
// The table keeps only the first 63 characters, as the tests below expect.
const std::u16string kLongName = u"Z" + std::u16string(69, u'z');  // 70 characters

// Besides returning the indexes found, checks that every unused position of the 10-byte result
// holds 255.
std::vector<int> Indexes(const std::u16string& categories) {
    BYTE out[10];
    const int found = FindCategoryIndexes(categories.c_str(), out);
    std::vector<int> indexes(out, out + found);
    for (int i = found; i < 10; ++i) EXPECT_EQ(out[i], 255) << "position " << i;
    return indexes;
}

// Returns nullopt when the key or the value is missing, so a deleted "Filter" can be told apart
// from an empty one.
std::optional<std::u16string> SavedFilter() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quillmark, Inc.\\Daybrite Plug In", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
        return std::nullopt;
    WCHAR value[1100] = {};
    // The size leaves the last WCHAR of the zeroed buffer out of reach, so the text stays
    // terminated.
    DWORD size = sizeof(value) - sizeof(WCHAR);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, u"Filter", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    EXPECT_EQ(type, REG_SZ);
    return std::u16string(value);
}

void WriteFilter(const std::u16string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quillmark, Inc.\\Daybrite Plug In", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size includes the terminator: (length + 1) * 2 bytes.
    RegSetValueExW(key, u"Filter", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

// Stands in for the plug-in window: WM_COMMAND goes where the real window
// procedure sends it.
LRESULT StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) OnCommand(window, LOWORD(wParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

class AgendaCategories : public AgendaTest {
protected:
    void SetUp() override {
        AgendaTest::SetUp();
        // The long name starts with 'Z', so in the by-name table it sorts last, at index 3.
        for (const char16_t* name : {u"Business", u"Personal", u"Holiday"}) ASSERT_TRUE(store().AddCategory(name));
        ASSERT_TRUE(store().AddCategory(kLongName));
        // A function-local static registers the class once per process, and later SetUps reuse the
        // result.
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpszClassName = u"AgendaStandIn";
            windowClass.lpfnWndProc = &StandInProc;
            return RegisterClassW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window_ = CreateWindowExW(0, u"AgendaStandIn", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                  nullptr, nullptr);
        pluginState.pluginWindow = window_;
        // Menu answers queued by an earlier test are dropped.
        ClearMenuAnswers();
    }
    void TearDown() override {
        pluginState.pluginWindow = nullptr;
        DestroyWindow(window_);
        AgendaTest::TearDown();
    }

    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (int i = 0; i < CategoryCount(); ++i) names.emplace_back(CategoryName(i));
        return names;
    }
    // Table order is the database's: by name.
    static constexpr UINT kBusiness = kFirstCategoryCommand + 0;
    static constexpr UINT kHoliday = kFirstCategoryCommand + 1;
    static constexpr UINT kPersonal = kFirstCategoryCommand + 2;

    HWND window_ = nullptr;
};

TEST_F(AgendaCategories, TableComesFromTheCategoriesDatabase) {
    LoadCategories();
    // The fifth name is the 70-character name cut to 63.
    EXPECT_EQ(Names(), (Texts{u"Business", u"Holiday", u"Personal", kLongName.substr(0, 63)}));
    EXPECT_FALSE(FilterActive());
    EXPECT_EQ(std::u16string(CategoryName(4)), u"");
    EXPECT_EQ(std::u16string(CategoryName(-1)), u"");
    EXPECT_FALSE(IsCategorySelected(4));
    ToggleCategory(4);
    EXPECT_FALSE(FilterActive()) << "an index outside the table does nothing";
}

TEST_F(AgendaCategories, ResolvesAnItemsCategoriesText) {
    BYTE out[10];
    // Nothing resolves before LoadCategories has filled the table.
    EXPECT_EQ(FindCategoryIndexes(u"Business", out), 0) << "no table yet";
    LoadCategories();
    struct Case {
        std::u16string text;
        std::vector<int> expected;
        const char* shows;
    } cases[] = {
        {u"", {}, "no categories"},
        {u"Personal, Business", {2, 0}, "in the text's order"},
        {u"Business,Holiday", {0, 1}, "without the blank"},
        {u"business", {}, "letter case matters"},
        {u"Busi", {}, "the start of a name is not that name"},
        {u"Business trip", {}, "nor is a longer name that starts with it"},
        {u"Unknown, Holiday", {1}, "unknown names are skipped"},
        {kLongName, {3}, "a long name cut to 63 still resolves"},
        {u"Business, Business, Business, Business, Business, Business, Holiday, Holiday, Holiday, Holiday, "
         u"Personal, Personal",
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
         "at most ten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(Indexes(c.text), c.expected);
    }
}

TEST_F(AgendaCategories, FilterKeepsItemsOfAnySelectedCategory) {
    LoadCategories();
    AddAppointment(u"Board", At(2024, 3, 14, 9), At(2024, 3, 14, 10));
    lstrcpynW(AppointmentAt(0)->categories, u"Business", CategoriesCapacity);
    AddAppointment(u"Plain", At(2024, 3, 14, 11), At(2024, 3, 14, 12));
    AddTask(u"Trip", kDay, kDay);
    lstrcpynW(TaskAt(0)->categories, u"Personal, Holiday", CategoriesCapacity);
    AddTask(u"Errand", kDay, kDay);
    lstrcpynW(TaskAt(1)->categories, u"Personal", CategoriesCapacity);
    AddOccasion(u"Ann Lee", At(1990, 3, 14), OccasionBirthday);
    EXPECT_EQ(Build(kDay).size(), 5u);

    // A category command rebuilds the list itself, so LineTexts changes without another Build.
    EXPECT_TRUE(OnCategoryCommand(kBusiness));
    EXPECT_EQ(LineTexts(), (Texts{u"9A-10A Board", u"Birthday: Ann Lee (34 yrs)"}));
    EXPECT_TRUE(OnCategoryCommand(kHoliday));
    EXPECT_EQ(LineTexts(), (Texts{u"9A-10A Board", u"Trip", u"Birthday: Ann Lee (34 yrs)"}))
        << "either category; items without categories disappear, birthdays stay";
    EXPECT_EQ(std::vector<BYTE>(Line(1).categoryIndexes, Line(1).categoryIndexes + 3),
              (std::vector<BYTE>{2, 1, 255}));

    EXPECT_TRUE(OnCategoryCommand(kAllCategoriesCommand));
    EXPECT_FALSE(FilterActive());
    EXPECT_FALSE(IsCategorySelected(0));
    EXPECT_EQ(LineTexts().size(), 5u);
}

TEST_F(AgendaCategories, CommandIdsOutsideTheMenuAreLeftAlone) {
    LoadCategories();
    // Rejected ids: the one below "all categories", one past the four categories, and 0.
    for (UINT id : {kAllCategoriesCommand - 1, kFirstCategoryCommand + 4, 0u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(OnCategoryCommand(id));
    }
    EXPECT_TRUE(OnCategoryCommand(kFirstCategoryCommand + 3));
    EXPECT_TRUE(FilterActive());
    repaintPending = false;
    OnCommand(window_, kFirstCategoryCommand + 3);  // as the window procedure hands it on
    EXPECT_FALSE(FilterActive()) << "toggling the only selected category off ends the filter";
    EXPECT_TRUE(repaintPending);
}

TEST_F(AgendaCategories, SelectionSurvivesAReload) {
    LoadCategories();
    OnCategoryCommand(kPersonal);
    OnCategoryCommand(kBusiness);
    SaveCategoryFilter();
    // The selected names are joined with ", ". Saving also empties the table, hence the count of
    // 0.
    EXPECT_EQ(SavedFilter(), u"Business, Personal") << "table order, not the order chosen";
    EXPECT_EQ(CategoryCount(), 0);

    LoadCategories();
    EXPECT_TRUE(FilterActive());
    EXPECT_TRUE(IsCategorySelected(0));
    EXPECT_FALSE(IsCategorySelected(1));
    EXPECT_TRUE(IsCategorySelected(2));

    OnCategoryCommand(kBusiness);
    OnCategoryCommand(kPersonal);
    SaveCategoryFilter();
    // Toggling both categories off leaves no selection, so saving removes "Filter".
    EXPECT_EQ(SavedFilter(), std::nullopt) << "no selection: the value is deleted";
}

TEST_F(AgendaCategories, RestoresOnlyNamesThatStillExist) {
    struct Case {
        std::u16string saved;
        std::vector<bool> selected;
        const char* shows;
    } cases[] = {
        {u"Gone, Holiday", {false, true, false, false}, "a deleted category is dropped"},
        {u"Gone", {false, false, false, false}, "none left: no filter"},
        {u"business", {false, false, false, false}, "letter case matters"},
        {kLongName, {false, false, false, true}, "cut to 63 like the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Each case writes its own value and reloads, so no selection carries over between cases.
        WriteFilter(c.saved);
        LoadCategories();
        std::vector<bool> selected;
        for (int i = 0; i < CategoryCount(); ++i) selected.push_back(IsCategorySelected(i));
        EXPECT_EQ(selected, c.selected);
        // The filter is active exactly when at least one category is selected.
        EXPECT_EQ(FilterActive(), c.selected != std::vector<bool>(4, false));
    }
}

TEST_F(AgendaCategories, EmptyTableLeavesTheSavedValueAlone) {
    WriteFilter(u"Business");
    SaveCategoryFilter();  // the table was never gathered
    EXPECT_EQ(SavedFilter(), u"Business");
}

TEST_F(AgendaCategories, MenuEntriesSendTheirCommands) {
    LoadCategories();
    Build(kDay);
    struct Case {
        int answer;
        UINT command;
        const char* shows;
    } cases[] = {
        {3, kHoliday, "entry 3: the second category (the separator is not counted)"},
        {1, kAllCategoriesCommand, "entry 1: all categories"},
        {kMenuAnswerDismiss, 0, "dismissed: nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        PushMenuAnswer(c.answer);
        ShowCategoryMenu(window_, POINT{200, 40});
        EXPECT_EQ(GetLastMenuCommand(), c.command);
        // Lets the chosen command take effect before the next case, so Holiday is toggled on and
        // then "all categories" clears it.
        RunUntilIdle();
    }
    EXPECT_FALSE(FilterActive()) << "Holiday chosen, then all categories";
}

TEST_F(AgendaCategories, NoMenuWithoutCategories) {
    // All four categories are deleted, so LoadCategories finds none.
    ASSERT_TRUE(store().DeleteCategory(u"Business").ok());
    for (const char16_t* name : {u"Personal", u"Holiday"}) store().DeleteCategory(name);
    store().DeleteCategory(kLongName);
    LoadCategories();
    EXPECT_EQ(CategoryCount(), 0);
    const UINT before = GetMenuTrackCount();
    PushMenuAnswer(1);
    ShowCategoryMenu(window_, POINT{200, 40});
    // The track count is unchanged, so no menu was shown, and the pushed answer is cleared
    // afterwards.
    EXPECT_EQ(GetMenuTrackCount(), before);
    ClearMenuAnswers();
}
