#include "calendar/windows/ExportWin.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QStorageInfo>

#include <string>
#include <vector>

#include "calendar/DateCn.h"
#include "calendar/IcsExport.h"
#include "calendar/windows/AnniversaryWin.h"
#include "ui/Holidays.h"
#include "ui/Seams.h"
// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_ExportWin.h"
#pragma GCC diagnostic pop

QPointer<TFrmExport> FrmExport;

namespace {

// Why `size` bytes could not be written to `path`, in the user's words: what stands at the
// path, the folder, a full disk; Qt's own text for other causes.
QString WriteProblem(const QString& path, qint64 size, const QString& qt_text) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return QStringLiteral("这是一个文件夹");
    }
    if (info.exists() && !info.isFile()) {
        return QStringLiteral("这不是普通文件");
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("文件夹 %1 不存在").arg(folder);
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        return QStringLiteral("文件夹 %1 不可写").arg(folder);
    }
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < size) {
        return QStringLiteral("磁盘已满");
    }
    return qt_text;
}

}  // namespace

TFrmExport::TFrmExport(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmExport>()) {
    ui_->setupUi(this);
    const int this_year = static_cast<int>(kelvara::ui::CalendarToday().year());
    for (QSpinBox* box : {ui_->FromYearBox, ui_->ToYearBox}) {
        box->setRange(DateCn::kFirstYear, DateCn::kLastYear);
    }
    ui_->FromYearBox->setValue(this_year);
    ui_->ToYearBox->setValue(std::min(this_year + 9, DateCn::kLastYear));
    connect(ui_->ExportButton, &QPushButton::clicked, this,
            [this] { kelvara::ui::Guarded([this] { ExportButtonClick(); }); });
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

TFrmExport::~TFrmExport() = default;

void TFrmExport::ExportButtonClick() {
    DateCn::IcsOptions o;
    o.from_year = ui_->FromYearBox->value();
    o.to_year = ui_->ToYearBox->value();
    o.festivals = ui_->FestivalsBox->isChecked();
    o.terms = ui_->TermsBox->isChecked();
    o.holidays = ui_->HolidaysBox->isChecked();
    o.anniversaries = ui_->AnniversariesBox->isChecked();
    if (o.from_year > o.to_year) {
        ShowNotice(QStringLiteral("起始年份不能晚于结束年份。"));
        return;
    }
    if (!o.festivals && !o.terms && !o.holidays && !o.anniversaries) {
        ShowNotice(QStringLiteral("请至少选择一项内容。"));
        return;
    }
    std::vector<DateCn::Anniversary> entries;
    if (o.anniversaries) {
        std::string error;
        entries = kelvara::calendar::LoadAnniversaries(&error);
        if (!error.empty()) {
            kelvara::ui::ReportError(QString::fromStdString(error));
            return;
        }
    }
    kelvara::calendar::HolidayCalendar holidays;
    if (o.holidays) {
        holidays = kelvara::ui::LoadHolidays(kelvara::ui::OnDamage::Throw);
    }
    const std::string text = DateCn::ExportIcs(o, entries, &holidays);

    const QString suggested =
        QDir::home().filePath(QStringLiteral("kelvara-%1-%2.ics").arg(o.from_year).arg(o.to_year));
    const QString path = kelvara::ui::AskSaveFileName(QStringLiteral("导出日历"), suggested,
                                                      QStringLiteral("iCalendar 文件 (*.ics)"));
    if (path.isEmpty()) {
        return;
    }
    // Written beside the target and renamed over it: a failed write leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        kelvara::ui::ReportError(QStringLiteral("无法写入 %1：%2")
                                     .arg(path, WriteProblem(path, static_cast<qint64>(text.size()),
                                                             file.errorString())));
        return;
    }
    std::size_t events = 0;
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
         at = text.find("BEGIN:VEVENT", at + 1)) {
        ++events;
    }
    ShowNotice(QStringLiteral("已导出 %1 个日子到 %2。").arg(events).arg(path));
}
