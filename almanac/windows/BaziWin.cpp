#include "almanac/windows/BaziWin.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <array>
#include <chrono>

#include "almanac/DaySigns.h"
#include "calendar/CalendarNames.h"
#include "ui/Seams.h"
// The generated form names its root after the window's global reference.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_BaziWin.h"
#pragma GCC diagnostic pop

QPointer<TFrmBazi> FrmBazi;

namespace {

constexpr std::array<const char*, 4> kPillars{"年柱", "月柱", "日柱", "时柱"};
constexpr std::array<const char*, 2> kRows{"干支", "纳音"};

}  // namespace

TFrmBazi::TFrmBazi(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmBazi>()) {
    ui_->setupUi(this);
    using kelvara::calendar::kFirstYear;
    using kelvara::calendar::kLastYear;
    ui_->BirthTimeEdit->setDateTimeRange(QDateTime(QDate(kFirstYear, 1, 1), QTime(0, 0)),
                                         QDateTime(QDate(kLastYear, 12, 31), QTime(23, 59)));
    ui_->BirthTimeEdit->setDateTime(QDateTime(kelvara::ui::Today(), QTime(12, 0)));
    QTableWidget* table = ui_->PillarTable;
    table->setColumnCount(static_cast<int>(kPillars.size()));
    table->setRowCount(static_cast<int>(kRows.size()));
    for (std::size_t i = 0; i < kPillars.size(); ++i) {
        table->setHorizontalHeaderItem(static_cast<int>(i),
                                       new QTableWidgetItem(QString::fromUtf8(kPillars[i])));
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        table->setVerticalHeaderItem(static_cast<int>(i),
                                     new QTableWidgetItem(QString::fromUtf8(kRows[i])));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(ui_->ReadButton, &QPushButton::clicked, this,
            [this] { kelvara::ui::Guarded([this] { ReadButtonClick(); }); });
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    ReadButtonClick();
}

TFrmBazi::~TFrmBazi() = default;

void TFrmBazi::ReadButtonClick() {
    const QDateTime at = ui_->BirthTimeEdit->dateTime();
    const QDate d = at.date();
    const std::chrono::year_month_day date{std::chrono::year{d.year()},
                                           std::chrono::month{static_cast<unsigned>(d.month())},
                                           std::chrono::day{static_cast<unsigned>(d.day())}};
    const kelvara::almanac::Bazi bazi =
        kelvara::almanac::BaziOf(date, at.time().hour(), at.time().minute());
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<std::size_t>(c);
        for (int r = 0; r < 2; ++r) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(r == 0 ? bazi.pillars[i] : bazi.nayin[i]));
            item->setTextAlignment(Qt::AlignCenter);
            if (r == 0) {
                QFont font = ui_->PillarTable->font();
                if (font.pointSizeF() > 0) {
                    font.setPointSizeF(font.pointSizeF() * 1.4);
                } else {
                    font.setPixelSize(font.pixelSize() * 7 / 5);
                }
                font.setBold(true);
                item->setFont(font);
            }
            ui_->PillarTable->setItem(r, c, item);
        }
    }
    ui_->ElementsLabel->setText(
        QStringLiteral("五行：%1　　生肖：%2")
            .arg(QString::fromStdString(kelvara::almanac::ElementsText(bazi.elements)),
                 QString::fromStdString(bazi.animal)));
    QString note;
    if (bazi.near_jie) {
        // "立春 2024-02-04 16:26:56": the 节 and its instant.
        const QString jie = QString::fromStdString(*bazi.near_jie);
        const QString name = jie.section(QLatin1Char(' '), 0, 0);
        note = QStringLiteral("出生时间距%1交节（%2）不到两分钟，%3以确切的出生分钟为准。")
                   .arg(name, jie.section(QLatin1Char(' '), 1),
                        name == QStringLiteral("立春") ? QStringLiteral("年柱与月柱")
                                                       : QStringLiteral("月柱"));
    }
    ui_->JieNoteLabel->setText(note);
}
