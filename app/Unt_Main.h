#pragma once
// The main window: menu bar, the two tabs of category buttons, the banner with the date query
// bar, the centre picture and the status bar. Every command of the program starts here.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QComboBox;
namespace Ui {
class TFrmmain;
}
QT_END_NAMESPACE

// A one-line label that shows as much of its text as fits, ending in "…"; text() stays whole.
// Its width never holds up the window it is in.
class ElidedLabel : public QLabel {
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class TFrmmain : public QMainWindow {
    Q_OBJECT

  public:
    explicit TFrmmain(QWidget* parent = nullptr);
    ~TFrmmain() override;

    // Command handlers. Sender is the menu item or button that raised the command; a menu item
    // and a button of the same caption share one handler.
    void dxBarButton5Click(QObject* Sender);         // Exit
    void RzButton57Click(QObject* Sender);           // Today's almanac
    void dxBarButton171Click(QObject* Sender);       // Today's almanac (menu)
    void RzButton58Click(QObject* Sender);           // Date query
    void RzButton1Click(QObject* Sender);            // Activity day
    void RzButton3Click(QObject* Sender);            // Wedding day
    void dxBarButton192Click(QObject* Sender);       // 打喷嚏占卜
    void dxBarButton193Click(QObject* Sender);       // 面热测占卜
    void dxBarButton196Click(QObject* Sender);       // 心惊测占卜
    void dxBarButton198Click(QObject* Sender);       // 犬吠测占卜
    void dxBarButton200Click(QObject* Sender);       // 眼跳测占卜
    void dxBarButton199Click(QObject* Sender);       // 耳热测占卜
    void dxBarButton197Click(QObject* Sender);       // 耳鸣测占卜
    void dxBarButton19Click(QObject* Sender);        // Mobile number
    void dxBarButton22Click(QObject* Sender);        // QQ number
    void dxBarButton23Click(QObject* Sender);        // More numbers
    void dxBarButton82Click(QObject* Sender);        // Net name
    void dxBarButton43Click(QObject* Sender);        // Perpetual calendar
    void ActAnniversariesClick(QObject* Sender);     // 纪念日
    void ActExportCalendarClick(QObject* Sender);    // 导出日历
    void ActBaziClick(QObject* Sender);              // 八字
    void ActReminderSettingsClick(QObject* Sender);  // 提醒设置
    void dxBarButton39Click(QObject* Sender);        // Boy or girl
    void dxBarButton53Click(QObject* Sender);        // Customer service
    void dxBarButton45Click(QObject* Sender);        // About
    void dxBarButton44Click(QObject* Sender);        // Home page
    void dxBarButton63Click(QObject* Sender);        // Mail
    void dxBarButton64Click(QObject* Sender);        // Chat
    void dxBarButton47Click(QObject* Sender);        // Update: the version and where new ones are
    void dxBarButton55Click(QObject* Sender);  // 吉日查询: the first activity's day window
    void dxBarButton27Click(QObject* Sender);  // 生肖配对

    // Gives the date query bar its default date.
    void FormShow(QObject* Sender);
    // Tells the application to terminate and lets the window close.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter in a box of the date query bar runs 查询 (with a box's list open, it picks).
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Opens the daily almanac window on the given, already checked, texts.
    virtual void OpenDayAlmanac(const QString& year, const QString& month, const QString& day);

  private:
    using Handler = void (TFrmmain::*)(QObject*);
    void BindHandlers();
    // The smallest size at which every caption and text of the window stays whole.
    void SetReadableMinimumSize();
    void SetDefaultDate(QComboBox* box, const QString& text);
    // Names the anniversaries of the coming week in the status bar, the whole list in the
    // tooltip; again whenever they change.
    void ShowComingAnniversaries();
    // Sends the reminders due today that were not sent yet; failures go to stderr.
    void SendReminders();

    std::unique_ptr<Ui::TFrmmain> ui;
    bool sized_ = false;
    ElidedLabel* anniversary_pane_ = nullptr;
    bool painted_ = false;
};

// The smallest size of a command button at which its caption stays readable: its glyphs inside
// the button's border.
QSize ReadableButtonSize(const QAbstractButton& button);

// The text of 软件升级: this version and the home page where new versions are published.
QString UpdateNotice();

// The tooltip of the commands whose content the program does not have.
extern const QString kUnavailable;

// The main window's live instance, or nothing.
extern QPointer<TFrmmain> Frmmain;
