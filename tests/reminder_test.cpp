// Reminders: what is due on a day (the one computation behind the notifications and
// `kelvara-cli remind`), the settings file as the core reads it, and the record of what was
// sent today.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/Reminders.h"
#include "data/DataError.h"
#include "data/ReminderFiles.h"
#include "tests/support/Files.h"

namespace {

using namespace kelvara::calendar;
using DateCn::Anniversary;
using DateCn::AnniversaryKind;
namespace fs = std::filesystem;

// The chrono month and day constructors take unsigned values, hence the casts.
DateCn::Date D(int y, int m, int d) {
    return DateCn::Date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                        std::chrono::day{static_cast<unsigned>(d)}};
}

// id and token are left at their defaults; the test sets them where it checks keys.
Anniversary Entry(std::string name, bool lunar, int month, int day, AnniversaryKind kind,
                  int remind) {
    Anniversary e;
    e.name = std::move(name);
    e.lunar = lunar;
    e.month = month;
    e.day = day;
    e.kind = kind;
    e.remind = remind;
    return e;
}

// Keeps the order of the due list, so comparing vectors checks ordering as well as content.
std::vector<std::string> Summaries(const std::vector<DueReminder>& due) {
    std::vector<std::string> texts;
    for (const DueReminder& r : due) {
        texts.push_back(r.Summary());
    }
    return texts;
}

TEST(DueReminders, AnniversariesOnTheirReminderDay) {
    // remind is the number of days before the occurrence. The lunar 8/15 entry falls on 2027-09-15
    // and is due three days earlier, on 09-12. 同学会 on 09-19 with 7 days is also due on 09-12. The
    // kNoReminder entry is never due, even on its own day.
    std::vector<Anniversary> entries = {
        Entry("妈妈生日", true, 8, 15, AnniversaryKind::Birthday, 3),  // 2027-09-15
        Entry("结婚", false, 9, 15, AnniversaryKind::Anniversary, 0),
        Entry("外公忌日", false, 9, 16, AnniversaryKind::Memorial, 1),
        Entry("同学会", false, 9, 19, AnniversaryKind::Anniversary, 7),
        Entry("不提醒的", false, 9, 15, AnniversaryKind::Birthday, DateCn::kNoReminder),
    };
    entries[0].token = "0123456789abcdef0123456789abcdef";
    entries[1].id = 2;
    const struct {
        DateCn::Date today;
        std::vector<std::string> summaries;
    } cases[] = {
        {D(2027, 9, 12), {"3天后：妈妈生日", "7天后：同学会"}},
        {D(2027, 9, 13), {}},
        {D(2027, 9, 15), {"今天：结婚", "明天：外公忌日"}},
        {D(2027, 9, 16), {}},
    };
    for (const auto& c : cases) {
        // No holiday calendar and default options, so only anniversaries can be due.
        EXPECT_EQ(Summaries(DueReminders(c.today, entries, nullptr, {})), c.summaries)
            << static_cast<unsigned>(c.today.day());
    }
    const std::vector<DueReminder> due = DueReminders(D(2027, 9, 12), entries, nullptr, {});
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].Body(), "农历八月十五（2027-09-15 星期三）");
    EXPECT_EQ(due[0].kind, "生日");
    EXPECT_EQ(due[0].days_before, 3);
    // An entry with a token keys on the token, and one without keys on its id (next check). Each
    // key ends with the occurrence date, so every year's occurrence is recorded separately.
    EXPECT_EQ(due[0].key, "anniversary-0123456789abcdef0123456789abcdef-2027-09-15");
    EXPECT_EQ(DueReminders(D(2027, 9, 15), entries, nullptr, {})[0].key,
              "anniversary-2-2027-09-15");
}

TEST(DueReminders, SolarTermsAndHolidaysTheDayBeforeWhenSwitchedOn) {
    HolidayCalendar holidays;
    // A Work entry is an adjusted working day, and it is announced as "调休上班". Only the first rest
    // day of a period is announced. 01-29 follows 01-28 and gives nothing on 01-28.
    holidays.Add({{D(2025, 1, 26), "春节", HolidayKind::Work, 2025, "通知"},
                  {D(2025, 1, 28), "春节", HolidayKind::Rest, 2025, "通知"},
                  {D(2025, 1, 29), "春节", HolidayKind::Rest, 2025, "通知"},
                  {D(2025, 4, 4), "清明节", HolidayKind::Rest, 2025, "通知"}});
    // The first option field switches solar terms and the second holidays, as the 04-03 cases
    // show.
    const ReminderOptions both{true, true};
    const struct {
        DateCn::Date today;
        ReminderOptions options;
        std::vector<std::string> summaries;
    } cases[] = {
        {D(2025, 1, 25), both, {"明天：春节调休上班"}},
        {D(2025, 1, 27), both, {"明天：春节"}},
        {D(2025, 1, 28), both, {}},  // the second day of the period
        {D(2025, 4, 3), both, {"明天：清明", "明天：清明节"}},
        {D(2025, 4, 3), {true, false}, {"明天：清明"}},
        {D(2025, 4, 3), {false, true}, {"明天：清明节"}},
        {D(2025, 4, 3), {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summaries(DueReminders(c.today, {}, &holidays, c.options)), c.summaries)
            << static_cast<unsigned>(c.today.month()) << "-"
            << static_cast<unsigned>(c.today.day());
    }
    const auto due = DueReminders(D(2025, 1, 25), {}, &holidays, both);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, "调休上班");
    EXPECT_EQ(due[0].key, "holiday-2025-01-26");
    // The last day of the calendar has no tomorrow to remind of.
    EXPECT_TRUE(DueReminders(D(2100, 12, 31), {}, &holidays, both).empty());
}

TEST(ReminderSettings, ReadAsQtWritesThemAndDamageGivesDefaults) {
    std::string problem;
    // Groups and keys other than [reminders] are ignored. The booleans are read from that group.
    ReminderSettings s = ParseReminderSettings(
        "[General]\nsomething=\"a b\"\n\n[reminders]\nat_login=true\nholidays=false\n"
        "solar_terms=true\n",
        &problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(s.options.solar_terms);
    EXPECT_FALSE(s.options.holidays);
    EXPECT_TRUE(s.at_login);
    EXPECT_EQ(ParseReminderSettings("", &problem).options, ReminderOptions{});

    // A non-boolean value, an unclosed group header or a control byte all set a problem. Any
    // damage discards the whole file, so even a valid holidays=true gives the defaults and
    // at_login false.
    for (const char* damaged : {"[reminders]\nsolar_terms=yes\n", "[reminders\nholidays=true\n",
                                "[reminders]\nholidays=true\n\x01garbage\n"}) {
        problem.clear();
        s = ParseReminderSettings(damaged, &problem);
        EXPECT_NE(problem, "") << damaged;
        EXPECT_EQ(s.options, ReminderOptions{}) << damaged;
        EXPECT_FALSE(s.at_login);
    }
}

class ReminderLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart. The old directory is removed first in case
        // an earlier run left it behind.
        dir_ = fs::temp_directory_path() / ("reminder_test." + std::to_string(getpid()));
        fs::remove_all(dir_);
        // No directories are created here; the log makes the missing folders itself when it
        // writes.
        path_ = (dir_ / "state" / "kelvara" / "reminded").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

TEST_F(ReminderLogTest, RemembersTodaysItemsOnly) {
    {
        kelvara::data::ReminderLog log(path_, "2027-09-12");
        EXPECT_FALSE(log.Sent("a"));
        log.MarkSent("a");
        // Marking an item twice records it once, as the file contents below show.
        log.MarkSent("a");
        EXPECT_TRUE(log.Sent("a"));
    }
    {
        kelvara::data::ReminderLog log(path_, "2027-09-12");
        EXPECT_TRUE(log.Sent("a"));
        EXPECT_FALSE(log.Sent("b"));
    }
    // The file holds the day, a tab and the item.
    EXPECT_EQ(ReadFile(path_), "2027-09-12\ta\n");
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        // A log opened for a new day ignores the old day's items, and the next write replaces the
        // file with only the new day.
        kelvara::data::ReminderLog log(path_, "2027-09-13");
        EXPECT_FALSE(log.Sent("a"));
        log.MarkSent("b");
    }
    EXPECT_EQ(ReadFile(path_), "2027-09-13\tb\n");
}

TEST_F(ReminderLogTest, FoldersFromTheEnvironment) {
    const std::string home = (dir_ / "home").string();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    // A relative XDG path is ignored, so the HOME-based default is used instead.
    setenv("XDG_CONFIG_HOME", "relative", 1);  // a relative path counts as unset
    EXPECT_EQ(kelvara::data::DefaultReminderStatePath(), home + "/.local/state/kelvara/reminded");
    EXPECT_EQ(kelvara::data::DefaultSettingsPath(), home + "/.config/kelvara/kelvara.conf");
    setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(kelvara::data::DefaultReminderStatePath(), "/x/state/kelvara/reminded");
    // A damaged settings file is reported with its path and gives the defaults.
    const std::string conf = (dir_ / "kelvara.conf").string();
    fs::create_directories(dir_);
    // "1" is not accepted as a boolean, so this file counts as damaged.
    std::ofstream(conf) << "[reminders]\nholidays=1\n";
    std::string problem;
    EXPECT_FALSE(kelvara::data::LoadReminderSettings(conf, &problem).options.holidays);
    EXPECT_NE(problem.find(conf), std::string::npos);
    problem.clear();
    // A missing settings file is not a problem: it gives the defaults with an empty message.
    EXPECT_FALSE(kelvara::data::LoadReminderSettings(conf + ".missing", &problem).at_login);
    EXPECT_EQ(problem, "");
}

}  // namespace
