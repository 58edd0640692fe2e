// The calculator's window as the user meets it, offscreen: the stored layout,
// every row of the key table, the commands with their worked examples, the
// error path, hints, scaling, right-to-left, and a rendering of the bands.
// Pointer moves as the platform would deliver them, not cursor warps.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "rtl/DecimalSeparator.h"
#include "tests/support/BoxWatchdog.h"
#include "tests/support/QueuedEvents.h"
#include "tests/support/TestLocale.h"
#include "tests/support/WorkedExamples.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ExtCtrls.h"
#include "vcl/qt/Forms.h"
#include "vcl/qt/HintWindow.h"

namespace {

// The one hint text that all the hint tests expect. The two tests that measure the hint's width
// also lay out this string, so a change here moves their expected sizes with it.
const QString kHint = QStringLiteral("Realisé Par : Vardelin");

// These helpers turn a VCL control into the Qt widget behind it, so that a test can drive the
// widget and then read the result back from the control. E() and Window() yield null when the
// widget is of another class.
QWidget* W(const vcl::core::TControl* control) { return vcl::qt::TQtControl::WidgetOf(control); }
QLineEdit* E(const vcl::core::TEdit* edit) { return qobject_cast<QLineEdit*>(W(edit)); }
vcl::qt::TQtForm* Window(const vcl::core::TForm* form) { return dynamic_cast<vcl::qt::TQtForm*>(W(form)); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Looks a widget up by its object name among all the descendants of the main form, at any depth;
// null when there is none. The tables rely on this: a row's "BitBtn1" must be the widget's
// objectName, which FocusName() also reports.
QWidget* Control(const QString& name) { return W(Form1)->findChild<QWidget*>(name); }

QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Keys written as "Tab S-Tab A-C c Enter": S- Shift, C- Ctrl, A- Alt; one
// letter is typed as that character. Each goes to the control with the focus.
void Press(const QString& keys) {
    // Names of more than one character that a table row may use. An unlisted name falls through to
    // the hash's default value and presses no real key, so a new name has to be entered here
    // first.
    static const QHash<QString, Qt::Key> named = {
        {"Tab", Qt::Key_Tab},     {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space},
        {"Esc", Qt::Key_Escape},  {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},    {"KpEnter", Qt::Key_Enter},
    };
    for (QString key : keys.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers mods;
        // Strips modifier prefixes one at a time: "A-S-C" gives Alt, then Shift, and leaves "C".
        // The test for more than two characters guarantees that something remains after a prefix
        // is cut off.
        while (key.size() > 2 && key[1] == u'-') {
            // S and C are the two letters tested for; another letter before the dash counts as
            // Alt.
            mods |= key[0] == u'S' ? Qt::ShiftModifier : key[0] == u'C' ? Qt::ControlModifier : Qt::AltModifier;
            key = key.mid(2);
        }
        // Asked anew for each key, because the key before may have moved the focus: in "Tab Tab c"
        // the c must reach the second button, not the field where the sequence began.
        QWidget* target = QApplication::focusWidget();
        // The macro returns from Press() alone. The failure is recorded, but the calling test runs
        // on to its own comparisons.
        QVERIFY2(target, "no control has the focus");
        // Three cases. A single character is sent as that character, so that it can carry text
        // into the field. Tab with Shift becomes Key_Backtab, which is how Qt reports that key.
        // The rest, Ctrl+Tab and Alt+Tab among them, go by name with their modifiers.
        if (key.size() == 1)
            QTest::keyClick(target, key[0].toLatin1(), mods);
        else if (key == "Tab" && (mods & Qt::ShiftModifier))
            QTest::keyClick(target, Qt::Key_Backtab, mods);
        else
            QTest::keyClick(target, named.value(key), mods);
    }
}

// When the hint window last appeared and last went, in milliseconds since
// the watch began: timings read from the events themselves, not from how
// long the test happened to wait.
class HintWatch : public QObject {
public:
    // The clock starts before the filter is installed, so each time recorded counts from a moment
    // before the test's next pointer move.
    explicit HintWatch(QWidget* hint) : hint_(hint) {
        clock_.start();
        hint->installEventFilter(this);
    }
    ~HintWatch() override {
        // The QPointer turns null if the hint window is destroyed first, and then there is nothing
        // left to detach from.
        if (hint_)
            hint_->removeEventFilter(this);
    }
    // -1 stands for "not seen since the watch began". A later show or hide overwrites an earlier
    // one, so the difference of the two is a duration only after one show followed by its hide.
    qint64 shownAt = -1;
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shownAt = clock_.elapsed();
        else if (event->type() == QEvent::Hide)
            hiddenAt = clock_.elapsed();
        // False passes the event on: the watch observes and the hint window still handles its own
        // show and hide.
        return false;
    }

private:
    QPointer<QWidget> hint_;
    QElapsedTimer clock_;
};

// The screen resolutions the layout is checked at, as the column "ppi".
void AddResolutionRows() {
    // To be called from a _data function, where Qt Test accepts columns and rows. The rows are
    // named "96", "120" and "144", and the test fetches the number as "ppi".
    QTest::addColumn<int>("ppi");
    for (int ppi : {96, 120, 144})
        QTest::newRow(qPrintable(QString::number(ppi))) << ppi;
}

// Another TForm1, built for a screen of `ppi` (the setting is put back
// after); null when it could not be built.
std::unique_ptr<TForm1> FormAt(int ppi) {
    // The resolution has to be in force while the form is constructed and its handle created,
    // since that is when the sizes under test are worked out.
    vcl::core::SetScreenPixelsPerInch(ppi);
    std::unique_ptr<TForm1> form;
    // An exception is caught here so that the reset below is reached in either case. Were it to
    // escape, the tests that follow would run at the wrong resolution.
    try {
        form = std::make_unique<TForm1>(nullptr);
        form->CreateHandle();
    } catch (...) {
        form.reset();
    }
    vcl::core::SetScreenPixelsPerInch(0);
    return form;
}

void ActivateForm() {
    // Does nothing when the window is already active. Otherwise it waits for the activation,
    // because focus widgets and hints depend on the window being the active one.
    if (!W(Form1)->isActiveWindow()) {
        W(Form1)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W(Form1)));
    }
}

} // namespace

// The tests share one main form, made in initTestCase() and kept until the end. init() puts field,
// result, focus and separator back before each row, so rows do not depend on each other's text. Qt
// Test runs the slots in the order they are declared, which is why initTestCase() can look at the
// untouched form and the closing test has to stay at the bottom. boxes_ collects the message boxes
// that appeared; tests count them and read their text.
class TestForm1 : public QObject {
    Q_OBJECT
    support::BoxWatchdog boxes_;
    // Lives as long as the test object, since LOCPATH points into it once the French locale has
    // been built; the directory is removed when the object goes.
    QTemporaryDir locales_;

    // A French locale of our own, so that the comma rows run even where
    // none is installed.
    bool MakeCommaLocale() {
        // Either failure, no temporary directory or no locale built, leaves the environment as it
        // was, and the caller then makes no attempt to load the locale.
        if (!locales_.isValid() || !support::BuildTestLocale(locales_.path().toStdString(), "fr_FR"))
            return false;
        // The C library looks for locales under LOCPATH, so this has to be set before the decimal
        // separator is reloaded.
        qputenv("LOCPATH", locales_.path().toLocal8Bit());
        return true;
    }

private slots:
    void initTestCase() {
        // CreateForm fills in the global Form1, which the helpers above dereference, so nothing
        // may use them before this line.
        vcl::Application->CreateForm(Form1);
        QVERIFY(Form1);
        vcl::qt::ShowMainForm();
        QVERIFY(QTest::qWaitForWindowActive(W(Form1)));
        // The first activation puts the focus in the field with its text selected.
        QCOMPARE(FocusName(), QStringLiteral("Edit1"));
        // Has to be read before the typing below, which replaces the selected text.
        QCOMPARE(E(Form1->Edit1)->selectedText(), QStringLiteral("0.00"));
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("0.00"));
        // So typing replaces it.
        QTest::keyClicks(W(Form1->Edit1), "18000");
        QCOMPARE(Q(Form1->Edit1->Text()), QStringLiteral("18000"));
    }

    // Runs before each test function and again before each of its data rows. Activation comes
    // first, as the focus set below counts only in an active window. Resetting the separator to
    // the dot undoes the comma rows. The boxes are cleared last, so a test counts its own from
    // zero. The pointer is not reset: hint tests first park it over Panel4 themselves.
    void init() {
        ActivateForm();
        rtl::ReloadDecimalSeparator("C", "C");
        Form1->Edit1->SetText("20000");
        Form1->Label3->SetCaption("0.00");
        W(Form1->Edit1)->setFocus(Qt::TabFocusReason);
        E(Form1->Edit1)->selectAll();
        boxes_.seen.clear();
    }

    // Bounds are relative to the control's parent, as QWidget::pos() gives them. A size of -1 is
    // not compared; layout() works those sizes out from the font instead.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 273, 41);
        // Panel1 covers rows 0 to 40 and Panel2 starts at 40, so they share one row. The bands
        // after it meet exactly: 40 + 72 = 112, 112 + 41 = 153, and the last ends at 189.
        QTest::newRow("Panel2") << "Panel2" << QRect(0, 40, 273, 72);
        QTest::newRow("Panel4") << "Panel4" << QRect(0, 112, 273, 41);
        QTest::newRow("Panel5") << "Panel5" << QRect(0, 153, 273, 36);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(96, 41, 109, 25);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(4, 6, 83, 24);
        QTest::newRow("BitBtn3") << "BitBtn3" << QRect(88, 6, 92, 24);
        QTest::newRow("BitBtn4") << "BitBtn4" << QRect(181, 6, 88, 24);
        // Labels keep their left and top and take their text's size; the
        // field keeps its width and takes its font's line height plus 8.
        QTest::newRow("Label1") << "Label1" << QRect(5, 19, -1, -1);
        QTest::newRow("Label2") << "Label2" << QRect(4, 11, -1, -1);
        QTest::newRow("Label3") << "Label3" << QRect(195, 11, -1, -1);
        QTest::newRow("Edit1") << "Edit1" << QRect(162, 8, 102, -1);
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        QWidget* w = Control(name);
        QVERIFY(w);
        QCOMPARE(w->pos(), bounds.topLeft());
        // Metrics come from the widget's own font, so the expected sizes hold whichever font the
        // system substitutes for the one asked for.
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(w->size(), fm.size(Qt::TextSingleLine, label->text()));
        else if (qobject_cast<QLineEdit*>(w))
            QCOMPARE(w->size(), QSize(102, fm.height() + 8));
        else
            QCOMPARE(w->size(), bounds.size());
    }

    void window() {
        QCOMPARE(W(Form1)->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(W(Form1)->size(), QSize(273, 192));
        // Equal minimum and maximum sizes mean the user cannot resize the window. The test on wide
        // results checks the same pair again after the window has grown by itself.
        QCOMPARE(W(Form1)->minimumSize(), W(Form1)->maximumSize());
        const Qt::WindowFlags flags = W(Form1)->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(W(Form1)->pos(), QPoint(192, 124));
        // Later bands lie above earlier ones where they overlap.
        QCOMPARE(W(Form1)->childAt(10, 40), W(Form1->Panel2));
        QCOMPARE(W(Form1->Panel1)->font().pixelSize(), 19);
        QCOMPARE(W(Form1->Edit1)->font().pixelSize(), 16);
        QVERIFY(W(Form1->Edit1)->font().bold());
        // The field's limit must not be set through QLineEdit's maxLength, which cuts a long paste
        // down to what fits. tooLongIsRefusedWhole() requires such text to be refused whole, so
        // Qt's own limit has to stay out of the way.
        QCOMPARE(E(Form1->Edit1)->maxLength(), INT_MAX);
        // The order Tab follows, with the field first. Panels and labels are absent, and the rows
        // of keys_data() that press Tab five times show the list closing into a ring.
        QCOMPARE(Window(Form1)->TabCycle(), (QList<QWidget*>{W(Form1->Edit1), W(Form1->BitBtn1), W(Form1->BitBtn2),
                                                     W(Form1->BitBtn3), W(Form1->BitBtn4)}));
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        // The field is announced by a caption rather than by its content, while a label such as
        // Label3 is announced by the text it shows.
        QTest::newRow("Edit1") << "Edit1" << "Le Montant Imposabl :";
        QTest::newRow("BitBtn1") << "BitBtn1" << "Calcul";
        QTest::newRow("BitBtn3") << "BitBtn3" << "Fermer";
        QTest::newRow("Label3") << "Label3" << "0.00";
        QTest::newRow("Panel1") << "Panel1" << "Calcul I.R.G   Barame 2008";
    }

    void accessibleNames() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Control(name));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), spoken);
    }

    // Each row starts with "20000" in the field, "0.00" as the result and the
    // focus on `from`; Calcul would show 1000.
    void keys_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("result");
        // Names each row after its keys and its start, for instance "Tab Tab Tab Tab on Edit1", so
        // a failure says what was pressed and where.
        auto row = [](const char* from, const char* keys, const char* focus, const char* edit,
                      const char* result) {
            QTest::addRow("%s on %s", keys, from) << from << keys << focus << edit << result;
        };
        // Five controls take the focus: four Tabs from the field reach BitBtn4, and a fifth comes
        // round to the field again. Shift+Tab takes the ring backwards, and with Ctrl or Alt the
        // key leaves the focus alone.
        row("Edit1", "Tab", "BitBtn1", "20000", "0.00");
        row("Edit1", "Tab Tab Tab Tab", "BitBtn4", "20000", "0.00");
        row("Edit1", "Tab Tab Tab Tab Tab", "Edit1", "20000", "0.00");
        row("BitBtn4", "Tab", "Edit1", "20000", "0.00");
        row("Edit1", "S-Tab", "BitBtn4", "20000", "0.00");
        row("BitBtn2", "S-Tab", "BitBtn1", "20000", "0.00");
        row("BitBtn1", "C-Tab", "BitBtn1", "20000", "0.00");
        row("BitBtn1", "A-Tab", "BitBtn1", "20000", "0.00");
        // Alt+C calculates from the field as well as from a button, and the focus stays where it
        // was. Alt+X belongs to no command, so nothing changes.
        row("Edit1", "A-C", "Edit1", "20000", "1000");
        row("Edit1", "A-S-C", "Edit1", "20000", "1000");
        row("BitBtn2", "A-x", "BitBtn2", "20000", "0.00");
        row("Edit1", "A-x", "Edit1", "20000", "0.00");
        row("BitBtn3", "A-C", "BitBtn3", "20000", "1000");
        // With the focus on a button the bare letter is enough to calculate. In the field the same
        // letter is text and replaces the selected amount, as the rows starting with "c" on Edit1
        // show.
        row("BitBtn2", "c", "BitBtn2", "20000", "1000");
        row("BitBtn4", "S-C", "BitBtn4", "20000", "1000");
        row("BitBtn2", "x", "BitBtn2", "20000", "0.00");
        row("Edit1", "c", "Edit1", "c", "0.00");
        row("Edit1", "S-C", "Edit1", "C", "0.00");
        // Neither Enter key calculates from the field: the result stays at "0.00". Enter works on
        // the button that has the focus, and only without Shift or Ctrl.
        row("Edit1", "Enter", "Edit1", "20000", "0.00");
        row("Edit1", "KpEnter", "Edit1", "20000", "0.00");
        row("BitBtn1", "Enter", "BitBtn1", "20000", "1000");
        row("BitBtn1", "KpEnter", "BitBtn1", "20000", "1000");
        row("BitBtn1", "S-Enter", "BitBtn1", "20000", "0.00");
        row("BitBtn1", "C-Enter", "BitBtn1", "20000", "0.00");
        // Effacer puts "0" in the field and in the result alike, which is why both columns change.
        row("BitBtn2", "Enter", "BitBtn2", "0", "0");
        row("BitBtn1", "Space", "BitBtn1", "20000", "1000");
        row("BitBtn2", "Space", "BitBtn2", "0", "0");
        row("Edit1", "Esc", "Edit1", "20000", "0.00");
        row("BitBtn1", "Esc", "BitBtn1", "20000", "0.00");
        // Arrows go round the three lower buttons as a ring: Right from BitBtn4 returns to
        // BitBtn2, and Left from BitBtn2 goes to BitBtn4. BitBtn1 has the field as its only
        // neighbour, so all four arrows lead there.
        row("BitBtn2", "Right", "BitBtn3", "20000", "0.00");
        row("BitBtn2", "Down", "BitBtn3", "20000", "0.00");
        row("BitBtn2", "Left", "BitBtn4", "20000", "0.00");
        row("BitBtn2", "Up", "BitBtn4", "20000", "0.00");
        row("BitBtn4", "Right", "BitBtn2", "20000", "0.00");
        row("BitBtn1", "Right", "Edit1", "20000", "0.00");
        row("BitBtn1", "Left", "Edit1", "20000", "0.00");
        row("BitBtn1", "Up", "Edit1", "20000", "0.00");
        row("BitBtn1", "Down", "Edit1", "20000", "0.00");
        row("BitBtn2", "A-Right", "BitBtn2", "20000", "0.00");
        row("BitBtn2", "A-Left", "BitBtn2", "20000", "0.00");
        // Unlike on a button, arrows pressed in the field never hand the focus on; they act on the
        // caret.
        row("Edit1", "Right Down Up Left", "Edit1", "20000", "0.00");
        // In the field Up moves the caret as Left does and Down as Right,
        // Shift extending the selection.
        row("Edit1", "Right Up 7", "Edit1", "200070", "0.00");
        // Right drops the selection with the caret at the end, position 5. Up, Up, Down then gives
        // 4, 3, 4, and the 7 goes in before the last zero: 2000|0 becomes 200070.
        row("Edit1", "Right Up Up Down 7", "Edit1", "200070", "0.00");
        // From position 5 two Shift+Up select the last two zeros, and the 7 replaces them: 200 and
        // 7 make 2007.
        row("Edit1", "Right S-Up S-Up 7", "Edit1", "2007", "0.00");
        // The caret goes from 5 to 3, Shift+Down selects the one zero between 3 and 4, and the 7
        // takes its place: 200, 7, 0.
        row("Edit1", "Right Left Left S-Down 7", "Edit1", "20070", "0.00");
        // Shift+Down from position 2 selects one character and Shift+Up gives it back, so nothing
        // is selected and the 7 is inserted: 20, 7, 000.
        row("Edit1", "Right Left Left Left S-Down S-Up 7", "Edit1", "207000", "0.00");
        // Arriving by keyboard selects the whole field, so typing replaces it.
        row("BitBtn1", "Left 7", "Edit1", "7", "0.00");
        row("BitBtn4", "Tab 7", "Edit1", "7", "0.00");
        row("BitBtn1", "S-Tab 7", "Edit1", "7", "0.00");
    }

    void keys() {
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QString, edit);
        QFETCH(QString, result);
        Control(from)->setFocus(Qt::OtherFocusReason);
        // The rows for the field expect typing to replace the amount, so the selection is made
        // here explicitly instead of being left to the focus reason.
        if (from == "Edit1")
            E(Form1->Edit1)->selectAll();
        // Checks the starting point first, so that a focus that never arrived is not taken for a
        // key that did the wrong thing.
        QCOMPARE(FocusName(), from);
        Press(keys);
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Q(Form1->Edit1->Text()), edit);
        QCOMPARE(Q(Form1->Label3->Caption()), result);
        QVERIFY(boxes_.seen.isEmpty());
    }

    void clickInFieldPlacesTheCaret() {
        // The focus has to leave the field first, or the click would not be an arrival by mouse.
        // init() had selected the whole text, so finding no selection afterwards shows that a
        // click places the caret where the keyboard would select everything.
        W(Form1->BitBtn1)->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(W(Form1->Edit1), Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(FocusName(), QStringLiteral("Edit1"));
        QVERIFY(!E(Form1->Edit1)->hasSelectedText());
    }

    // Reactivation gives the field its focus back with the selection it had.
    void reactivationKeepsSelection() {
        // Start 1, length 2: of "20000" this selects the second and third characters, the "00"
        // expected at the end. A partial selection tells a restored one from a fresh selection of
        // the whole field.
        E(Form1->Edit1)->setSelection(1, 2);
        QWidget other;
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Hidden before the form is activated, so the second window no longer competes for the
        // activation.
        other.hide();
        ActivateForm();
        QCOMPARE(FocusName(), QStringLiteral("Edit1"));
        QCOMPARE(E(Form1->Edit1)->selectedText(), QStringLiteral("00"));
    }

    void clickKeepsFocusOnButton() {
        QTest::mouseClick(W(Form1->BitBtn1), Qt::LeftButton);
        QCOMPARE(FocusName(), QStringLiteral("BitBtn1"));
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("1000"));
        // A marker that no calculation produces. Without it the "1000" left by the click would
        // satisfy the last comparison even if Enter did nothing.
        Form1->Label3->SetCaption("x");
        Press("Enter");
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("1000"));
    }

    void workedExamples_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        for (const support::TWorkedExample& e : support::kWorkedExamples) {
            // Length and pointer are passed together, so the example's text need not end in a zero
            // byte.
            const QString amount = QString::fromLatin1(e.amount.data(), qsizetype(e.amount.size()));
            QTest::newRow(qPrintable(amount)) << '.' << amount << QString::fromLatin1(e.caption.data(), qsizetype(e.caption.size()));
        }
        // The three results fit 2500 plus 30 % of what exceeds 30000. For 45000,55 that is 2500 +
        // 4500,165 = 7000,165; for 30000,0075 it is 2500,00225, shown as 2500,0023; for 1,5e5 it
        // is 2500 + 36000 = 38500.
        QTest::newRow("45000,55") << ',' << "45000,55" << "7000,165";
        QTest::newRow("30000,0075") << ',' << "30000,0075" << "2500,0023";
        QTest::newRow("1,5e5") << ',' << "1,5e5" << "38500";
    }

    // Typed as a person would, then the button clicked with the mouse.
    void workedExamples() {
        QFETCH(char, separator);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        if (separator == ',') {
            // A static, so the locale is built on the first comma row and the later ones reuse the
            // outcome.
            static const bool made = MakeCommaLocale();
            qputenv("LC_ALL", "");
            qputenv("LC_NUMERIC", "");
            if (made)
                rtl::ReloadDecimalSeparator("fr_FR.UTF-8", "fr_FR.UTF-8");
            // Decided by the separator actually in force. init() has just reset it to that of the
            // C locale, so unless the reload succeeded the row is skipped rather than failed.
            if (rtl::DecimalSeparator() != ',')
                QSKIP("no locale with the comma as separator on this system");
        }
        // Relies on init() having selected the whole field: the first key replaces "20000" and the
        // rest follow it.
        QTest::keyClicks(W(Form1->Edit1), amount);
        QCOMPARE(Q(Form1->Edit1->Text()), amount);
        QTest::mouseClick(W(Form1->BitBtn1), Qt::LeftButton);
        QCOMPARE(Q(Form1->Label3->Caption()), shown);
        QVERIFY(boxes_.seen.isEmpty());
    }

    // A text that is not an amount: one box, and the window as it was.
    void errorLeavesWindowAsItWas_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("box");
        // The box isolates the quoted text (U+2068 … U+2069).
        const QString bad = QStringLiteral("'\u206812a\u2069' n'est pas une valeur en virgule flottante correcte.");
        QTest::newRow("12a, Alt+C in the field") << "12a" << "A-C" << "Edit1" << bad;
        QTest::newRow("12a, Enter on Calcul") << "12a" << "Tab Enter" << "BitBtn1" << bad;
        QTest::newRow("12a, Space on Calcul") << "12a" << "Tab Space" << "BitBtn1" << bad;
        QTest::newRow("12a, c on Effacer") << "12a" << "Tab Tab c" << "BitBtn2" << bad;
        // Empty text is treated as an error like any other, not as zero; the box then quotes
        // nothing between its two marks.
        QTest::newRow("empty, Alt+C") << "" << "A-C" << "Edit1"
                                      << QStringLiteral("'\u2068\u2069' n'est pas une valeur en virgule flottante correcte.");
    }

    void errorLeavesWindowAsItWas() {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QString, box);
        // Differs from the "0.00" that init() sets, so both a recalculation and a reset of the
        // result would be noticed.
        Form1->Label3->SetCaption("600");
        Form1->Edit1->SetText(text.toStdString());
        for (int round = 0; round < 2; ++round) {  // the same again gives the same box
            // In the second round this brings the focus back from the button on which the first
            // ended, so that the same keys lead the same way.
            W(Form1->Edit1)->setFocus(Qt::OtherFocusReason);
            Press(keys);
            // Waits for the count to reach the round's number: the box may be recorded only after
            // the key press has returned. One box per round also rules out a second box for one
            // press.
            QTRY_COMPARE(boxes_.seen.size(), round + 1);
            QCOMPARE(boxes_.seen.last().text, box);
            QCOMPARE(Q(Form1->Edit1->Text()), text);
            QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("600"));
            // The box took the activation. Only once the window has it back does the focus widget
            // say where the user would go on typing.
            QTRY_VERIFY(W(Form1)->isActiveWindow());
            QCOMPARE(FocusName(), focus);
        }
    }

    // The field holds up to 10000 characters; a text that is no amount gives
    // the error, and the field keeps all of it.
    void longestTextGivesTheError() {
        // Digits alone, so no wrong character is to blame: ten thousand nines come close to
        // 1e10000, far beyond the largest double, about 1.8e308.
        const QString longest(vcl::TEdit::kTextLimit, u'9');
        // The old text must be selected, so that the insertion replaces it and the field ends with
        // exactly the limit. Added to the five characters already there, the text would be too
        // long.
        E(Form1->Edit1)->selectAll();
        E(Form1->Edit1)->insert(longest);
        QCOMPARE(Q(Form1->Edit1->Text()), longest);
        Form1->Label3->SetCaption("600");
        Press("A-C");
        QTRY_COMPARE(boxes_.seen.size(), 1);
        QCOMPARE(Q(Form1->Edit1->Text()), longest);
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("600"));
        QTRY_VERIFY(W(Form1)->isActiveWindow());
        Press("A-C");
        QTRY_COMPARE(boxes_.seen.size(), 2);
    }

    // A NUL ends the text for the conversion, but "18000", NUL, "GARBAGE" in
    // the field is no amount, however it came in; the box shows the NUL as \0.
    void nulIsNoAmount_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        // Built from pieces with QChar(0) between them, so the NUL is a counted character of the
        // string and not the end of a literal.
        const QString withNul = QStringLiteral("18000") + QChar(0) + QStringLiteral("GARBAGE");
        QTest::newRow("Ctrl+V") << "ctrl+v" << withNul;
        QTest::newRow("Paste in the context menu") << "menu" << withNul;
        QTest::newRow("typed through an input method") << "input method" << withNul;
        QTest::newRow("a NUL alone, pasted") << "ctrl+v" << QString(QChar(0));
        QTest::newRow("a NUL after the amount, pasted") << "ctrl+v" << QStringLiteral("18000") + QChar(0);
    }
    void nulIsNoAmount() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        // Starts empty, so that whatever way the text comes in, the field should afterwards equal
        // it exactly.
        Form1->Edit1->SetText("");
        Form1->Label3->SetCaption("600");
        W(Form1->Edit1)->setFocus(Qt::OtherFocusReason);
        QGuiApplication::clipboard()->setText(text);
        if (way == "ctrl+v") {
            QTest::keyClick(W(Form1->Edit1), Qt::Key_V, Qt::ControlModifier);
        } else if (way == "menu") {
            // Sent as if asked for from the keyboard. The menu is then looked for among the
            // visible top-level widgets, which requires that it has been popped up without
            // blocking this call.
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), QCursor::pos());
            QApplication::sendEvent(W(Form1->Edit1), &menuEvent);
            QMenu* menu = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m != nullptr && m->isVisible())
                    menu = m;
            QVERIFY(menu != nullptr);
            // The entry is found by the shortcut after the tab character, which does not depend on
            // the language of the label before it.
            for (QAction* action : menu->actions())
                if (action->text().endsWith(QStringLiteral("\tCtrl+V")))
                    action->trigger();
            menu->close();
        } else {
            // A commit string brings the text in with no key presses and no clipboard, so this way
            // into the field is tested by itself.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(W(Form1->Edit1), &commit);
        }
        // Text() is a std::string and Q() converts it by its length, so a field cut off at the NUL
        // would show up here as "18000".
        QCOMPARE(Q(Form1->Edit1->Text()), text);
        Press("A-C");
        QTRY_COMPARE(boxes_.seen.size(), 1);
        // The box is expected to show a backslash and a zero in place of the NUL: 18000\0GARBAGE,
        // all of it visible.
        QString shown = text;
        shown.replace(QChar(0), QStringLiteral("\\0"));
        QCOMPARE(boxes_.seen.first().text,
                 QStringLiteral("'\u2068") + shown + QStringLiteral("\u2069' n'est pas une valeur en virgule flottante correcte."));
        QCOMPARE(Q(Form1->Edit1->Text()), text);
        QCOMPARE(Form1->Label3->Caption(), "600");
        QTRY_VERIFY(W(Form1)->isActiveWindow());
    }

    // Anything that would make the text longer is refused whole, with a box
    // that says so; the field keeps its text, caret and selection.
    void tooLongIsRefusedWhole_data() {
        QTest::addColumn<QString>("way");
        // The number of characters in the field beforehand. The short rows overshoot by little:
        // 9999 + 2 = 10001 and 9950 + 100 = 10050, against a limit of 10000. Neither may be
        // shortened to fit.
        QTest::addColumn<int>("before");
        QTest::newRow("Ctrl+V of 100000 over a selection") << "ctrl+v" << 5;
        QTest::newRow("Shift+Insert of 100000") << "shift+insert" << 5;
        QTest::newRow("insert of 100000") << "insert" << 5;
        QTest::newRow("Paste in the context menu, 100000") << "menu" << 5;
        QTest::newRow("one key typed at the limit") << "type" << vcl::TEdit::kTextLimit;
        QTest::newRow("Ctrl+V of 2 at the limit") << "ctrl+v short" << vcl::TEdit::kTextLimit - 1;
        QTest::newRow("insert of 100 close to the limit") << "insert short" << vcl::TEdit::kTextLimit - 50;
    }
    void tooLongIsRefusedWhole() {
        QFETCH(QString, way);
        QFETCH(int, before);
        const QString text(before, u'1');
        Form1->Edit1->SetText(text.toStdString());
        // Position 2 is neither the start nor the end of the text in any row, so a caret that was
        // moved and not put back is noticed.
        E(Form1->Edit1)->setCursorPosition(2);
        W(Form1->Edit1)->setFocus(Qt::OtherFocusReason);
        const QString pasted = way == "ctrl+v short" ? QStringLiteral("22")
                               : way == "insert short" ? QString(100, u'2')
                                                       : QString(100000, u'2');
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(pasted);
        if (way.startsWith("ctrl+v"))
            QTest::keyClick(W(Form1->Edit1), Qt::Key_V, Qt::ControlModifier);
        else if (way == "shift+insert")
            QTest::keyClick(W(Form1->Edit1), Qt::Key_Insert, Qt::ShiftModifier);
        else if (way.startsWith("insert"))
            E(Form1->Edit1)->insert(pasted);
        else if (way == "menu") {
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), QCursor::pos());
            QApplication::sendEvent(W(Form1->Edit1), &menuEvent);
            QMenu* menu = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m != nullptr && m->isVisible())
                    menu = m;
            QVERIFY(menu != nullptr);
            QAction* paste = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().endsWith(QStringLiteral("\tCtrl+V")))
                    paste = action;
            // A clipboard text that is too long must not grey the entry out: the user can choose
            // it and learns from the box why nothing happened.
            QVERIFY(paste != nullptr && paste->isEnabled());
            paste->trigger();
            menu->close();
        }
        else
            QTest::keyClick(W(Form1->Edit1), Qt::Key_7);
        // Sizes are compared before the texts, so that a wrong length is reported as two numbers
        // and not as thousands of characters.
        QCOMPARE(Q(Form1->Edit1->Text()).size(), text.size());
        QCOMPARE(Q(Form1->Edit1->Text()), text);
        QCOMPARE(E(Form1->Edit1)->cursorPosition(), 2);
        QTRY_COMPARE(boxes_.seen.size(), 1);
        QCOMPARE(boxes_.seen.first().text,
                 QStringLiteral("Texte trop long : le champ accepte au plus 10000 caractères, il reste tel qu'il était."));
        QTRY_VERIFY(W(Form1)->isActiveWindow());
        // A paste that fits goes in whole.
        Form1->Edit1->SetText("5");
        // The "5" is selected and so gives way to the paste, which then has exactly 10000
        // characters: the limit itself is still allowed.
        E(Form1->Edit1)->selectAll();
        clipboard->setText(QString(vcl::TEdit::kTextLimit, u'3'));
        QTest::keyClick(W(Form1->Edit1), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Q(Form1->Edit1->Text()).size(), vcl::TEdit::kTextLimit);
        // Gives a box that was queued the chance to appear, so the count of 1 below means that the
        // fitting paste raised none.
        support::DeliverQueuedEvents();
        QCOMPARE(boxes_.seen.size(), 1);
    }

    void effacerTwice() {
        Form1->Edit1->SetText("123");
        Form1->Label3->SetCaption("4000");
        QTest::mouseClick(W(Form1->BitBtn2), Qt::LeftButton);
        QCOMPARE(Q(Form1->Edit1->Text()), QStringLiteral("0"));
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("0"));
        // The label takes the width of its new text, here a single digit.
        QCOMPARE(W(Form1->Label3)->width(), QFontMetrics(W(Form1->Label3)->font()).horizontalAdvance(u'0'));
        // The caret is moved off the end, where QLineEdit::setText() would leave it. If the second
        // click wrote the "0" again, the caret or the signal count would show it.
        E(Form1->Edit1)->setCursorPosition(0);
        // Created after the first click, so it counts changes made by the second one alone.
        QSignalSpy edited(E(Form1->Edit1), &QLineEdit::textChanged);
        const QRect label = W(Form1->Label3)->geometry();
        QTest::mouseClick(W(Form1->BitBtn2), Qt::LeftButton);
        QCOMPARE(edited.count(), 0);
        QCOMPARE(E(Form1->Edit1)->cursorPosition(), 0);
        QCOMPARE(W(Form1->Label3)->geometry(), label);
    }

    void aProposDoesNothing() {
        // The fourth Tab reaches BitBtn4 and Space clicks it; field, result and boxes must be as
        // init() left them.
        Press("Tab Tab Tab Tab Space");
        QCOMPARE(FocusName(), QStringLiteral("BitBtn4"));
        QCOMPARE(Q(Form1->Edit1->Text()), QStringLiteral("20000"));
        QCOMPARE(Q(Form1->Label3->Caption()), QStringLiteral("0.00"));
        QVERIFY(boxes_.seen.isEmpty());
    }

    void hintOverTheInputBandOnly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        // All the controls of the input band answer with the same text, and those of the other
        // bands with none.
        QTest::newRow("Label1") << "Label1" << kHint;
        QTest::newRow("Edit1") << "Edit1" << kHint;
        QTest::newRow("BitBtn1") << "BitBtn1" << kHint;
        QTest::newRow("Panel2") << "Panel2" << kHint;
        QTest::newRow("Panel1") << "Panel1" << QString();
        QTest::newRow("Label3") << "Label3" << QString();
        QTest::newRow("BitBtn2") << "BitBtn2" << QString();
        QTest::newRow("Panel5") << "Panel5" << QString();
    }

    void hintOverTheInputBandOnly() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        // Asks for the text directly, without pointer or timer, so a failure here concerns which
        // control has a hint and not when it appears.
        QCOMPARE(vcl::qt::FindHintText(Control(name)), hint);
    }

    void hintTiming() {
        QWidget* hint = vcl::qt::HintWindow();
        // Parks the pointer over a band without a hint, so that the move to Label1 counts as an
        // arrival and any earlier hint is taken down.
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        HintWatch watch(hint); // a hint still up from before would leave shownAt at -1
        QTest::mouseMove(W(Form1->Label1), QPoint(3, 3));
        // This limit only catches a hint that does not come. Whether it came too early is judged
        // by the watch, whose floor of 300 ms leaves room below the 500 for coarse timers.
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 1800);
        QVERIFY2(watch.shownAt >= 300, qPrintable(QStringLiteral("shown after %1 ms").arg(watch.shownAt)));  // after the rest of 500 ms
        QCOMPARE(vcl::qt::HintWindowText(), kHint);
        // In screen coordinates, as the hint is a window of its own: same x as the pointer, and
        // below it.
        const QPoint pointer = W(Form1->Label1)->mapToGlobal(QPoint(3, 3));
        QCOMPARE(hint->pos().x(), pointer.x());
        QVERIFY(hint->pos().y() > pointer.y());
        QCOMPARE(hint->palette().color(QPalette::ToolTipBase), vcl::qt::ColorToQColor(vcl::core::clInfoBk));
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), 3500);  // gone after 2500 ms...
        QVERIFY2(watch.hiddenAt - watch.shownAt >= 1500,  // ...not before
                 qPrintable(QStringLiteral("shown for %1 ms").arg(watch.hiddenAt - watch.shownAt)));
        // Not again on the same control...
        QTest::mouseMove(W(Form1->Label1), QPoint(6, 4));
        // Longer than the 500 ms after which a hint would appear, so finding none means it was
        // withheld and is not merely late.
        QTest::qWait(800);
        QVERIFY(!hint->isVisible());
        // ...but at once on another part of the band.
        QTest::mouseMove(W(Form1->Edit1), QPoint(10, 10));
        // Checked with no wait in between: once a hint has been up, the next control of the band
        // must show it during the pointer move itself.
        QVERIFY(hint->isVisible());
        QTest::mouseMove(W(Form1->Panel2), QPoint(3, 60));
        QVERIFY(hint->isVisible());
        // Off the band: hidden at once.
        QTest::mouseMove(W(Form1->Panel4), QPoint(10, 10));
        QVERIFY(!hint->isVisible());
    }

    void hintFollowsTheScreensResolution_data() {
        AddResolutionRows();
    }

    // Its font of 8 points, its frame and its place below the pointer at
    // the screen's resolution: -11 pixels at 96, -13 at 120, -16 at 144.
    void hintFollowsTheScreensResolution() {
        QFETCH(int, ppi);
        QWidget* hint = vcl::qt::HintWindow();
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        // Set while the pointer rests off the band, so the hint about to appear is laid out at
        // this resolution.
        vcl::core::SetScreenPixelsPerInch(ppi);
        QTest::mouseMove(W(Form1->Label1), QPoint(3, 3));
        // Everything is measured into locals and the resolution put back before the first check. A
        // failing check returns at once, and would otherwise leave the later tests at the wrong
        // resolution.
        const bool shown = QTest::qWaitFor([&] { return hint->isVisible(); }, 1800);
        const QFont font = hint->font();
        const QSize size = hint->size();
        const QPoint at = hint->pos();
        vcl::core::SetScreenPixelsPerInch(0);
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        QVERIFY(shown);
        // 8 points are 8/72 inch: 10.67 pixels at 96, 13.33 at 120 and 16 at 144, rounded to 11,
        // 13 and 16.
        const int pixels = ppi == 96 ? 11 : ppi == 120 ? 13 : 16;
        QCOMPARE(font.pixelSize(), pixels);
        const QFontMetrics fm(font);
        // The frame adds 8 pixels to the width and 4 to the height at 96, which makes 10 and 5 at
        // 120, and 12 and 6 at 144.
        QCOMPARE(size, QSize(fm.horizontalAdvance(kHint) + vcl::core::MulDiv(8, ppi, 96),
                             fm.height() + vcl::core::MulDiv(4, ppi, 96)));
        const QPoint pointer = W(Form1->Label1)->mapToGlobal(QPoint(3, 3));
        // 20 pixels below the pointer at 96, 25 at 120, 30 at 144.
        QCOMPARE(at, pointer + QPoint(0, vcl::core::MulDiv(20, ppi, 96)));
    }

    void hintHidesOnInput_data() {
        QTest::addColumn<bool>("key");
        QTest::newRow("key press") << true;
        QTest::newRow("mouse press") << false;
    }

    void hintHidesOnInput() {
        QFETCH(bool, key);
        QWidget* hint = vcl::qt::HintWindow();
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        QTest::mouseMove(W(Form1->BitBtn1), QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 1500);
        // Shift by itself types nothing and runs no command, so it is the key press alone that
        // hides the hint.
        if (key)
            QTest::keyClick(W(Form1->Edit1), Qt::Key_Shift);
        else
            QTest::mousePress(W(Form1->Panel2), Qt::LeftButton, {}, QPoint(3, 60));
        QVERIFY(!hint->isVisible());
        // Completes the press, so that the button does not stay down for the tests that follow.
        if (!key)
            QTest::mouseRelease(W(Form1->Panel2), Qt::LeftButton, {}, QPoint(3, 60));
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
    }

    void noHintWhileInactive() {
        // A second window takes the activation and keeps it until the end of the test; init()
        // activates the form again for the next one.
        QWidget other;
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        QTest::mouseMove(W(Form1->Label1), QPoint(3, 3));
        // Well past the 500 ms rest, so a hint that was going to appear would be up by now.
        QTest::qWait(900);
        QVERIFY(!vcl::qt::HintWindow()->isVisible());
    }

    void scaling_data() {
        AddResolutionRows();
    }

    // The layout grows with the text height of the window font at the
    // screen's resolution against the same font at 96.
    void scaling() {
        QFETCH(int, ppi);
        const std::unique_ptr<TForm1> form = FormAt(ppi);
        if (!form)
            QFAIL("the form did not build");
        QFont windowFont(QStringLiteral("MS Sans Serif"));
        windowFont.setPixelSize(11);
        // d is the text height at 96 and m the height at the tested resolution. The layout scales
        // by m/d, measured from the real font, and not by ppi/96, so the expected values follow
        // the installed font.
        const int d = QFontMetrics(windowFont).height();
        windowFont.setPixelSize(vcl::core::MulDiv(11, ppi, 96));
        const int m = QFontMetrics(windowFont).height();
        // A negative height is the VCL's way of giving the size of the characters themselves,
        // without the leading above them.
        QCOMPARE(form->Font().Height(), -vcl::core::MulDiv(11, ppi, 96));
        auto scaled = [&](QRect r) {
            // Scales both edges and takes the size as their difference, so bands that touch go on
            // touching. Panel2 ends and Panel4 starts at 112: if the text height went from 13 to
            // 20, both edges would be computed from the same 112 × 20 / 13. Scaling heights
            // separately could open or overlap a row.
            const int l = vcl::core::MulDiv(r.left(), m, d), t = vcl::core::MulDiv(r.top(), m, d);
            // Written as left plus width because QRect::right() is one pixel less than that.
            return QRect(l, t, vcl::core::MulDiv(r.left() + r.width(), m, d) - l,
                         vcl::core::MulDiv(r.top() + r.height(), m, d) - t);
        };
        QCOMPARE(W(form.get())->size(), QSize(vcl::core::MulDiv(273, m, d), vcl::core::MulDiv(192, m, d)));
        QCOMPARE(W(form->Panel2)->geometry(), scaled(QRect(0, 40, 273, 72)));
        QCOMPARE(W(form->BitBtn4)->geometry(), scaled(QRect(181, 6, 88, 24)));
        // Position only: the label's size follows its text and not the scaled rectangle.
        QCOMPARE(W(form->Label3)->pos(), scaled(QRect(195, 11, 36, 20)).topLeft());
        // At 96 the factor is 1 and the stored sizes must come through untouched; above it both
        // the fonts and the text widths must really grow.
        if (ppi == 96) {
            QCOMPARE(m, d);
            QCOMPARE(W(form->Edit1)->font().pixelSize(), 16);
        } else {
            QVERIFY(m > d);
            QVERIFY(W(form->Edit1)->font().pixelSize() > 16);
            QVERIFY(W(form->Label2)->width() > W(Form1->Label2)->width());
        }
        QVERIFY(W(form.get())->grab().save(QStringLiteral("form1-%1dpi.png").arg(ppi)));
        // The field's height follows its scaled font.
        QCOMPARE(W(form->Edit1)->height(), QFontMetrics(W(form->Edit1)->font()).height() + 8);
    }

    void rightToLeft_data() {
        QTest::addColumn<bool>("system");
        QTest::newRow("left-to-right system") << false;
        QTest::newRow("right-to-left system") << true;
    }

    void rightToLeft() {
        QFETCH(bool, system);
        // In force only while the form is built, since that is when the field takes its direction.
        // -1 ends the setting before the checks, so a failure cannot carry it into other tests.
        vcl::qt::SetSysLocaleRightToLeft(system ? 1 : 0);
        TForm1 form(nullptr);
        form.CreateHandle();
        vcl::qt::SetSysLocaleRightToLeft(-1);
        QCOMPARE(W(form.Edit1)->layoutDirection(), system ? Qt::RightToLeft : Qt::LeftToRight);
        // alignment() also holds the vertical flags, so it is masked down to the horizontal ones
        // before comparing.
        QCOMPARE(E(form.Edit1)->alignment() & (Qt::AlignLeft | Qt::AlignRight),
                 system ? Qt::AlignRight : Qt::AlignLeft);
        // Nothing else turns round.
        QCOMPARE(W(&form)->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(W(form.BitBtn1)->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(W(form.Edit1)->geometry().topLeft(), QPoint(162, 8));
        if (!system)
            return;
        // Its hint reads right to left too, to the left of the pointer.
        W(&form)->move(400, 300);
        // The form has to be shown and active for this part, since an inactive window shows no
        // hints.
        W(&form)->show();
        W(&form)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(W(&form)));
        QWidget* hint = vcl::qt::HintWindow();
        QTest::mouseMove(W(form.Panel4), QPoint(5, 5));
        QTest::mouseMove(W(form.Edit1), QPoint(50, 10));
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 1500);
        const QPoint pointer = W(form.Edit1)->mapToGlobal(QPoint(50, 10));
        const int textWidth = QFontMetrics(hint->font()).horizontalAdvance(kHint);
        // The hint starts its text width plus 5 pixels to the left of the pointer: with a text 120
        // wide and the pointer at 600, it would start at 475.
        QCOMPARE(hint->pos().x(), pointer.x() - textWidth - 5);
        // Leaves the band while the form still exists, so the hint is taken down before the form
        // it belongs to is destroyed at the end of the scope.
        QTest::mouseMove(W(form.Panel4), QPoint(5, 5));
        W(&form)->hide();
    }

    // The bands as rows of pixels, kept as a picture in the build tree.
    void rendering() {
        // Keeps the pointer, and with it the hint, away from the input band while the picture is
        // taken.
        QTest::mouseMove(W(Form1->Panel4), QPoint(5, 5));
        Form1->Label3->SetCaption("1000");
        W(Form1->BitBtn2)->setFocus(Qt::OtherFocusReason);
        QImage image = W(Form1)->grab().toImage();
        QVERIFY(image.save(QStringLiteral("form1-96dpi.png")));
        QCOMPARE(image.size(), QSize(273, 192));
        const QColor light = vcl::qt::ColorToQColor(vcl::core::clBtnHighlight);
        const QColor shadow = vcl::qt::ColorToQColor(vcl::core::clBtnShadow);
        const QColor face = vcl::qt::ColorToQColor(vcl::core::clBtnFace);
        auto at = [&](int x, int y) { return image.pixelColor(x, y); };
        // Top and bottom rings of each band; Panel2 covers Panel1's last row.
        for (int y : {0, 40, 112, 153})
            QCOMPARE(at(20, y), light);
        // Last rows of Panel2, Panel4 and Panel5: 40 + 72 - 1 = 111, 112 + 41 - 1 = 152, 153 + 36
        // - 1 = 188.
        for (int y : {111, 152, 188})
            QCOMPARE(at(20, y), shadow);
        QCOMPARE(at(272, 20), shadow);
        QCOMPARE(at(0, 20), light);
        QCOMPARE(at(2, 20), light);   // three pixels of bevel
        QCOMPARE(at(3, 20), QColor(Qt::white));  // clNone fills as white
        // The bands end at row 188 and the window is 192 high, so its own background shows in the
        // last three rows.
        for (int y : {189, 190, 191})
            QCOMPARE(at(100, y), face);
        // The title is red, centred in its band.
        bool red = false;
        // Scans one row through the middle of the title band, leaving 20 pixels out on either
        // side. One strongly red pixel is enough; the thresholds allow for smoothed letter edges.
        for (int x = 20; x < 253 && !red; ++x)
            red = at(x, 20).red() > 200 && at(x, 20).green() < 80;
        QVERIFY(red);
        // The label's background is the band's.
        QCOMPARE(at(W(Form1->Label3)->x() + W(Form1->Label3)->width() - 1, W(Form1->Label3)->y()), QColor(Qt::white));
    }

    // A result wider than its band makes the window just wide enough to show
    // it whole with the band's left margin on its right too (Label2's left
    // edge), every band spanning it, every control
    // in its place; a result that fits again brings back the very pixels of
    // the designed window.
    void wideResultWidensTheWindow_data() {
        AddResolutionRows();
    }
    void wideResultWidensTheWindow() {
        QFETCH(int, ppi);
        const std::unique_ptr<TForm1> form = FormAt(ppi);
        if (!form)
            QFAIL("the form did not build");
        const QSize designed = W(form.get())->size();
        // The controls that must not move: all but the bands, which are stretched, and Label3,
        // which takes the width of its text.
        auto geometries = [&] {
            QList<QRect> list;
            for (QWidget* w : W(form.get())->findChildren<QWidget*>())
                if (!qobject_cast<vcl::qt::TQtPanel*>(w) && w != W(form->Label3))
                    list.append(w->geometry());
            return list;
        };
        const QList<QRect> places = geometries();
        form->Label3->SetCaption("1000");
        // The reference for the exact comparison at the end; the same caption has to be set again
        // before the two pictures can match.
        const QImage fits = W(form.get())->grab().toImage();

        form->Label3->SetCaption("276701161099143.2812");
        // Label3's x is counted within its band, but the bands start at 0, so this is also its
        // right edge in the window.
        const int right = W(form->Label3)->x() + W(form->Label3)->width();
        QVERIFY(right > designed.width());
        // If the label ended at 345 and Label2 stood at 4, the window would be 349 wide. The
        // height does not change.
        QCOMPARE(W(form.get())->size(), QSize(right + W(form->Label2)->x(), designed.height()));
        QCOMPARE(W(form.get())->minimumSize(), W(form.get())->maximumSize());
        for (QWidget* band : {W(form->Panel1), W(form->Panel2), W(form->Panel4), W(form->Panel5)})
            QCOMPARE(band->geometry(), QRect(0, band->y(), W(form.get())->width(), band->height()));
        QCOMPARE(geometries(), places);
        const QImage wide = W(form.get())->grab().toImage();
        QVERIFY(wide.save(QStringLiteral("form1-wide-result-%1dpi.png").arg(ppi)));
        const int y = W(form->Panel4)->y() + W(form->Panel4)->height() / 2;
        // The last three columns are the bevel's shadow. Finding them at the new right edge shows
        // that the band was redrawn at its new width, with no piece of the old edge left standing.
        for (int x = W(form.get())->width() - 3; x < W(form.get())->width(); ++x)
            QCOMPARE(wide.pixelColor(x, y), vcl::qt::ColorToQColor(vcl::core::clBtnShadow));
        // The text's last red pixel lies left of the bevel.
        int lastRed = -1;
        // Columns are visited from left to right, so the last hit is the rightmost red pixel.
        // Label3's rows are offset by Panel4's top to get rows of the window picture.
        for (int x = 0; x < W(form.get())->width(); ++x)
            for (int yy = W(form->Label3)->y(); yy < W(form->Label3)->y() + W(form->Label3)->height(); ++yy)
                if (const QColor c = wide.pixelColor(x, W(form->Panel4)->y() + yy); c.red() > 200 && c.green() < 80)
                    lastRed = x;
        // Beyond the designed width, so the wide text really was drawn there, and short of the
        // three bevel columns, so it was not cut off.
        QVERIFY(lastRed > designed.width() && lastRed < W(form.get())->width() - 3);

        // Back: Effacer's "0", or any result that fits.
        form->Label3->SetCaption("0");
        // Shrinking is checked with "0" first, then with the caption of the reference picture, so
        // that nothing of the wide state may remain.
        QCOMPARE(W(form.get())->size(), designed);
        form->Label3->SetCaption("1000");
        QCOMPARE(W(form.get())->grab().toImage(), fits);
        QCOMPARE(geometries(), places);
    }

    // Last: it ends the main loop's life.
    void fermerEndsTheProgram() {
        QTest::mouseClick(W(Form1->BitBtn3), Qt::LeftButton);
        // The quit request is noted during the click itself, with no turn of the event loop in
        // between.
        QVERIFY(vcl::Application->Terminated());
        QVERIFY(W(Form1)->isVisible());  // it stays until the loop takes the quit request
        QVERIFY(boxes_.seen.isEmpty());
    }
};

// Written out in place of Qt's usual test macro because the application object has to come from
// StartUp(), and has to exist before the test object and its members are built. The exit code is
// Qt Test's result, zero when nothing failed.
int main(int argc, char** argv) {
    vcl::TApplication::StartUp(argc, argv);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}

#include "Form1Test.moc"
