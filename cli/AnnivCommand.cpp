// anniv add|list|remove|dates: the user's anniversaries (纪念日) in their own data file.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "calendar/Anniversary.h"
#include "cli/Cli.h"
#include "data/AnniversaryStore.h"
#include "text/DateText.h"
#include "text/IntConv.h"

namespace kelvara::cli {
namespace {

constexpr std::string_view kLeap = "闰";

// "[闰]M-D" into the entry's month, day and leap flag.
void ParseMonthDay(std::string_view text, bool lunar, DateCn::Anniversary& e) {
    const std::string_view option = lunar ? "--lunar" : "--solar";
    if (lunar && text.starts_with(kLeap)) {
        e.leap = true;
        text.remove_prefix(kLeap.size());
    }
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == text.size()) {
        throw UsageError(std::string(option) + " wants MONTH-DAY" +
                         (lunar ? ", with 闰 before a leap month (闰4-8)" : " (2-29)"));
    }
    e.lunar = lunar;
    e.month = ParseIntArgument(text.substr(0, dash), "month", 1, 12);
    e.day = ParseIntArgument(text.substr(dash + 1), "day", 1, lunar ? 30 : 31);
}

struct AnnivArgs {
    CLI::App* add = nullptr;
    CLI::App* list = nullptr;
    CLI::App* remove = nullptr;
    CLI::App* dates = nullptr;
    std::string name;
    std::string lunar;
    std::string solar;
    std::string kind;
    std::string year;
    std::string note;
    std::string remind;
    std::string id;
    std::string dates_year;
    bool json = false;
};

void RunAdd(const AnnivArgs& a, std::string& out) {
    DateCn::Anniversary e;
    e.name = a.name;
    const bool lunar = a.add->count("--lunar") > 0;
    const bool solar = a.add->count("--solar") > 0;
    if (lunar && solar) {
        throw UsageError("give one date: --lunar or --solar");
    }
    if (!lunar && !solar) {
        throw UsageError("give the date with --lunar [闰]M-D or --solar M-D");
    }
    ParseMonthDay(lunar ? a.lunar : a.solar, lunar, e);
    if (a.add->count("--kind") > 0) {
        const auto kind = DateCn::KindFromName(a.kind);
        if (!kind) {
            throw UsageError("--kind is one of 生日, 纪念日, 忌日");
        }
        e.kind = *kind;
    }
    if (a.add->count("--year") > 0) {
        e.first_year = ParseIntArgument(a.year, "--year", 1, 9999);
    }
    e.note = a.note;
    std::optional<int> remind;
    if (a.add->count("--remind") > 0) {
        remind =
            a.remind == "none" ? DateCn::kNoReminder : ParseIntArgument(a.remind, "--remind", 0, 7);
        if (!DateCn::IsReminderChoice(*remind)) {
            throw UsageError("--remind is one of 0, 1, 3, 7 (days before) or none");
        }
    }
    e.remind = remind.value_or(DateCn::DefaultReminder(e.kind));
    if (const std::string problem = DateCn::ValidateAnniversary(e); !problem.empty()) {
        throw UsageError(problem);
    }
    const std::int64_t id = data::AnniversaryStore(data::DefaultAnniversaryPath()).Add(e);
    out += std::to_string(id);
    out += '\n';
}

void RunList(bool json, std::string& out) {
    Table table(out, {"id", "name", "kind", "date", "remind"}, json);
    for (const DateCn::Anniversary& e :
         data::AnniversaryStore(data::DefaultAnniversaryPath()).List()) {
        table.Row({std::to_string(e.id), e.name, DateCn::KindName(e.kind),
                   DateCn::AnniversaryDateText(e), DateCn::ReminderName(e.remind)});
    }
    table.Finish();
}

void RunRemove(std::string_view id_text) {
    std::int64_t id = 0;
    try {
        id = text::StrToInt64(id_text);
    } catch (const text::ConversionError& e) {
        throw UsageError(std::string("ID: ") + e.what());
    }
    if (!data::AnniversaryStore(data::DefaultAnniversaryPath()).Remove(id)) {
        throw UsageError("there is no entry " + std::to_string(id));
    }
}

void RunDates(std::string_view year_text, bool json, std::string& out) {
    const int year = ParseIntArgument(year_text, "YEAR", DateCn::kFirstYear, DateCn::kLastYear);
    const auto entries = data::AnniversaryStore(data::DefaultAnniversaryPath()).List();
    Table table(out, {"date", "name", "kind"}, json);
    for (const DateCn::DatedEntry& d : DateCn::OccurrencesInYear(entries, year)) {
        table.Row({text::FormatIsoDate(d.date), d.entry->name, DateCn::KindName(d.entry->kind)});
    }
    table.Finish();
}

void RunAnniv(const AnnivArgs& a, std::string& out) {
    if (a.add->parsed()) {
        RunAdd(a, out);
    } else if (a.list->parsed()) {
        RunList(a.json, out);
    } else if (a.remove->parsed()) {
        RunRemove(a.id);
    } else if (a.dates->parsed()) {
        RunDates(a.dates_year, a.json, out);
    }
}

Runner SetUpAnniv(CLI::App& app) {
    auto a = std::make_shared<AnnivArgs>();
    a->add = app.add_subcommand("add", "add an anniversary; prints its id");
    a->add->add_option("NAME", a->name, "what the day is called")->required();
    a->add->add_option("--lunar", a->lunar, "lunar month-day, 闰 before a leap month")
        ->type_name("[闰]M-D");
    a->add->add_option("--solar", a->solar, "Gregorian month-day")->type_name("M-D");
    a->add->add_option("--kind", a->kind, "生日, 纪念日 or 忌日 (default 纪念日)")
        ->type_name("KIND");
    a->add->add_option("--year", a->year, "the year it began")->type_name("YYYY");
    a->add->add_option("--note", a->note, "a note")->type_name("TEXT");
    a->add->add_option("--remind", a->remind, "days before to remind: 0, 1, 3, 7 or none")
        ->type_name("DAYS");
    a->add->footer(
        "Example:\n  kelvara-cli anniv add 妈妈生日 --lunar 8-15 --kind 生日 --year 1960");
    a->list = app.add_subcommand("list", "the anniversaries: TSV id, name, kind, date, remind");
    AddJsonFlag(*a->list, a->json);
    a->list->footer("Example:\n  kelvara-cli anniv list --json");
    a->remove = app.add_subcommand("remove", "remove the anniversary with the id ID");
    a->remove->add_option("ID", a->id, "the id that add printed and list shows")->required();
    a->remove->footer("Example:\n  kelvara-cli anniv remove 3");
    a->dates = app.add_subcommand("dates", "every anniversary day of a year: TSV date, name, kind");
    a->dates->add_option("YEAR", a->dates_year, "the year, 1900..2100")->required();
    AddJsonFlag(*a->dates, a->json);
    a->dates->footer("Example:\n  kelvara-cli anniv dates 2025");
    app.require_subcommand(1);
    return [a](std::string& out) { RunAnniv(*a, out); };
}

const bool kRegistered =
    RegisterCommand({"anniv", "the user's anniversaries (纪念日): add, list, ...",
                     "kelvara-cli anniv add 结婚 --solar 5-20", SetUpAnniv});

}  // namespace
}  // namespace kelvara::cli
