#include "data/HolidayStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/DataError.h"
#include "data/DataFile.h"
#include "data/DataFormat.h"
#include "data/UserData.h"
#include "text/DateText.h"

namespace kelvara::data {
namespace {

// A user's file larger than this is no holiday list (a year takes about two kilobytes).
constexpr off_t kMaxOverrideBytes = 4 << 20;

// The user's file's text, or the reason it cannot be read in `problem` ("" and no text for a
// missing file).
std::string ReadOverride(const std::string& path, std::string& problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            problem = "无法读取节假日文件 " + path + "：" + std::strerror(errno);
        }
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "无法读取节假日文件 " + path + "：不是普通文件";
        return {};
    }
    if (info.st_size > kMaxOverrideBytes) {
        problem = "节假日文件 " + path + " 过大（超过 4 MB），未读取";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        problem = "无法读取节假日文件 " + path + "：" + std::strerror(errno);
        return {};
    }
    return std::move(text).str();
}

}  // namespace

std::string DefaultHolidayOverridePath() {
    try {
        return UserDataDirectory() + "/holidays.tsv";
    } catch (const DataError&) {
        return {};
    }
}

std::vector<calendar::HolidayDay> ShippedHolidays(const std::string& connection) {
    detail::DataFile file(connection);
    detail::ReadTransaction transaction(file);
    const auto [first, last, count] = detail::ReadContents(file, "holiday");

    detail::Statement rows(
        file, "SELECT " + std::string(format::kHolidayColumns) + " FROM holiday ORDER BY day");
    std::vector<calendar::HolidayDay> days;
    while (rows.Step()) {
        const std::string day = rows.Text(0);
        const std::string name = rows.Text(1);
        const std::string kind = rows.Text(2);
        const std::string notice_year = rows.Text(3);
        const std::string notice = rows.Text(4);
        if (rows.Integer(5) != format::RowChecksum({day, name, kind, notice_year, notice})) {
            file.FailRead("节假日记录 " + day + " 的内容与校验和不符，文件已损坏");
        }
        const auto date = text::ParseDateText(day);
        const auto year = text::ParseDateText(notice_year + "-1-1");
        if (!date || text::FormatIsoDate(*date) != day || !year || name.empty() ||
            (kind != calendar::kRestMark && kind != calendar::kWorkMark)) {
            file.FailRead("节假日记录 " + day + " 无效，文件已损坏");
        }
        days.push_back({*date, name,
                        kind == calendar::kRestMark ? calendar::HolidayKind::Rest
                                                    : calendar::HolidayKind::Work,
                        static_cast<int>(year->year()), notice});
    }
    const bool ends_match = days.empty() ? first.empty() && last.empty()
                                         : text::FormatIsoDate(days.front().date) == first &&
                                               text::FormatIsoDate(days.back().date) == last;
    if (static_cast<std::int64_t>(days.size()) != count || !ends_match) {
        file.FailRead("数据表 holiday 应有 " + std::to_string(count) + " 条记录（" + first +
                      " 至 " + last + "），实有 " + std::to_string(days.size()) +
                      " 条，文件已损坏");
    }
    return days;
}

std::vector<std::string> HolidayLoad::ProblemLines() const {
    std::vector<std::string> lines = problems;
    if (unlisted_problems != 0) {
        lines.push_back(calendar::MoreProblemsText(unlisted_problems));
    }
    return lines;
}

HolidayLoad LoadHolidays(const std::string& connection, const std::string& override_path) {
    HolidayLoad load;
    load.calendar.Add(ShippedHolidays(connection));
    if (override_path.empty()) {
        return load;
    }
    std::string problem;
    const std::string text = ReadOverride(override_path, problem);
    if (!problem.empty()) {
        load.problems.push_back(problem);
        return load;
    }
    const calendar::HolidayFile file = calendar::ParseHolidayText(text, override_path);
    for (const calendar::HolidayProblem& p : file.problems) {
        load.problems.push_back(p.Text());
    }
    load.unlisted_problems = file.unlisted_problems;
    load.calendar.Add(file.days);
    return load;
}

}  // namespace kelvara::data
