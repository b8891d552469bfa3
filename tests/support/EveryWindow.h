// Every window the program opens, for the tests that check something of each one (names for
// screen readers, contrast of texts). A window added to the program is added here once.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "almanac/windows/BaziWin.h"
#include "almanac/windows/FormHuangdao.h"
#include "almanac/windows/FormOnther.h"
#include "almanac/windows/FrmJiDay.h"
#include "almanac/windows/FrmJihunDay.h"
#include "almanac/windows/FrmShengxiao.h"
#include "app/BoyGirlTable.h"
#include "app/ReminderSettingsWin.h"
#include "app/Uabout.h"
#include "app/Unt_Main.h"
#include "app/Unt_servers.h"
#include "calendar/windows/AnniversaryWin.h"
#include "calendar/windows/DateWin.h"
#include "calendar/windows/ExportWin.h"
#include "divination/windows/FrmQQhm.h"
#include "divination/windows/FrmWangming.h"
#include "divination/windows/Frm_SJcs.h"
#include "divination/windows/Frm_onther.h"

namespace kelvara::test {

using WindowOpener = std::function<QWidget*()>;

// Calls add(name, opener) for each window; the opener makes the window as the program shows it.
inline void ForEveryWindow(const std::function<void(const char*, const WindowOpener&)>& add) {
    add("main window", [] { return new TFrmmain; });
    add("perpetual calendar", [] { return new TFRM_Date; });
    add("daily almanac", [] {
        auto* w = new TFormHuangdao;
        w->SetDateTexts(QStringLiteral("2027"), QStringLiteral("02"), QStringLiteral("06"));
        return w;
    });
    // These two are given their titles by whoever opens them.
    add("omens", [] {
        auto* w = new TFormOnther;
        w->setWindowTitle(QStringLiteral("打喷嚏占卜"));
        return w;
    });
    add("activity day", [] {
        auto* w = new TFrmJiDay;
        w->setWindowTitle(QStringLiteral("开市吉日"));
        return w;
    });
    add("wedding day", [] { return new TFrmJihunDay; });
    add("mobile number", [] { return new TFrm_SJcs; });
    add("QQ number", [] { return new TFrmQQhm; });
    add("more numbers", [] { return new TFrm_onther; });
    add("net name", [] { return new TFrmWangming; });
    add("customer service", [] { return new TFrm_servers; });
    add("about", [] { return new TAbout; });
    add("boy or girl", [] { return new TFrm_NanNv; });
    add("anniversaries", [] { return new TFrmAnniversary; });
    add("calendar export", [] { return new TFrmExport; });
    add("zodiac pairing", [] { return new TFrmShengxiao; });
    add("八字", [] { return new TFrmBazi; });
    add("reminder settings", [] { return new TFrmReminderSettings; });
}

}  // namespace kelvara::test
