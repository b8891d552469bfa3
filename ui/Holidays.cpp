#include "ui/Holidays.h"

#include <QSet>
#include <QString>

#include <exception>

#include "data/ConnectionStrings.h"
#include "data/HolidayStore.h"
#include "ui/Seams.h"

namespace kelvara::ui {
namespace {

QSet<QString>& Shown() {
    static QSet<QString> shown;
    return shown;
}

// True the first time a text is met in this run.
bool FirstTime(const QString& text) {
    if (Shown().contains(text)) {
        return false;
    }
    Shown().insert(text);
    return true;
}

}  // namespace

calendar::HolidayCalendar LoadHolidays(OnDamage on_damage) {
    data::HolidayLoad load;
    try {
        load =
            data::LoadHolidays(data::BirthConnectionString(), data::DefaultHolidayOverridePath());
    } catch (const std::exception& e) {
        if (on_damage == OnDamage::Throw) {
            throw;
        }
        const QString text = QStringLiteral("无法读取节假日安排：") + QString::fromUtf8(e.what());
        if (FirstTime(text)) {
            ReportError(text);
        }
        return {};
    }
    if (!load.problems.empty()) {
        QString text = QStringLiteral("节假日文件中有 %1 处无法使用，已跳过，其余各行照常使用：")
                           .arg(load.problems.size() + load.unlisted_problems);
        for (const std::string& problem : load.ProblemLines()) {
            text += QLatin1Char('\n') + QString::fromStdString(problem);
        }
        if (FirstTime(text)) {
            ShowNotice(text);
        }
    }
    return std::move(load.calendar);
}

void ForgetHolidayReports() {
    Shown().clear();
}

}  // namespace kelvara::ui
