#pragma once
// What the four reading windows share: a modal dialog with only a close button in its title
// bar that frees itself when it closes, an input box `edtmun` whose key presses go through the
// window's edtmunKeyPress, a compute button and a close button.
#include <QDialog>

#include <cstddef>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

namespace kelvara::ui {

class ReadingWindow : public QDialog {
    Q_OBJECT
  public:
    // Compute.
    virtual void RzBitBtn1Click() = 0;
    // Close the window.
    void RzBitBtn2Click();

    // The key filter of the input box: false when the key is swallowed. Enter passes and
    // computes.
    virtual bool edtmunKeyPress(const QKeyEvent& key);

  protected:
    enum class Keys { DigitsOnly, Any };
    struct InputRules {
        Keys keys;
        std::size_t max_gbk_bytes;
        bool upper_case;
    };

    explicit ReadingWindow(QWidget* parent);

    // Called by the window once its form is set up.
    void SetUpInput(QLineEdit* box, QPushButton* compute, QPushButton* close, InputRules rules);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* box_ = nullptr;
    Keys keys_ = Keys::Any;
};

// The result labels of the QQ and arbitrary number windows.
struct NumberLabels {
    QLabel* number;       // RzLabel11
    QLabel* verse;        // RzLabel10
    QLabel* verdict;      // RzLabel9
    QLabel* personality;  // RzLabel8
};

// The compute action of the QQ and arbitrary number windows: the reading of the eighty-one
// number table for the box's number. An empty box shows empty_message; a number the table
// cannot convert throws text::ConversionError before any label changes.
void ComputeNumberReading(const QLineEdit* box, const NumberLabels& labels,
                          const QString& empty_message);

}  // namespace kelvara::ui
