// The window's look in the states the pixel comparison covers, offscreen:
//   render_states OUT_DIR
// writes, for 96, 120 and 144 pixels per inch, PNG files of the whole form
// idle (focus in the field, its text selected), after 18000 and Calcul, with
// the widest result, with the focus on each control, the hint window as it
// shows over the input band, and the error box of '12a'. Uses only what
// ui/ and vcl/ publish (the Qt backend's widgets through the controls'
// handles); tests/ui/pixels_test.sh compares the files with the references
// that the revision before the seam rendered.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "rtl/DecimalSeparator.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/HintWindow.h"

namespace {

QString g_out;
int g_failures = 0;

void Save(QWidget* widget, const QString& name) {
    const QString path = g_out + u'/' + name + QStringLiteral(".png");
    if (!widget->grab().toImage().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// The widget that shows a control.
QWidget* W(const vcl::core::TControl* control) { return vcl::qt::TQtControl::WidgetOf(control); }

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

void RenderAt(int ppi) {
    const QString at = QString::number(ppi);
    vcl::core::SetScreenPixelsPerInch(ppi);
    auto form = std::make_unique<TForm1>(nullptr);
    vcl::core::SetScreenPixelsPerInch(0);
    form->CreateHandle();
    QWidget* window = W(form.get());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the form at %d never became active\n", ppi);
        ++g_failures;
        return;
    }
    Settle();
    Save(window, at + QStringLiteral("-idle"));

    for (QWidget* control : {W(form->Edit1), W(form->BitBtn1), W(form->BitBtn2), W(form->BitBtn3), W(form->BitBtn4)}) {
        control->setFocus(Qt::TabFocusReason);
        Settle();
        Save(window, at + QStringLiteral("-focus-") + control->objectName());
    }

    W(form->Edit1)->setFocus(Qt::TabFocusReason);
    form->Edit1->SetText("18000");
    form->BitBtn1Click(form->BitBtn1);
    Settle();
    Save(window, at + QStringLiteral("-18000"));

    form->Edit1->SetText("922337203685477.5807");
    form->BitBtn1Click(form->BitBtn1);
    Settle();
    Save(window, at + QStringLiteral("-widest"));
    form->BitBtn2Click(form->BitBtn2);
    Settle();
    Save(window, at + QStringLiteral("-cleared"));

    // The hint: the pointer rests on the field.
    QTest::mouseMove(W(form->Edit1), QPoint(10, 5));
    QTest::mouseMove(W(form->Edit1), QPoint(12, 6));
    QWidget* hint = vcl::qt::HintWindow();
    if (!QTest::qWaitFor([hint] { return hint->isVisible(); }, 2000)) {
        std::fprintf(stderr, "no hint at %d\n", ppi);
        ++g_failures;
    } else {
        Settle();
        Save(hint, at + QStringLiteral("-hint"));
    }
    QTest::mouseMove(W(form->Panel5), QPoint(2, 2));

    // The error box of '12a', grabbed while it is up, then dismissed.
    bool boxSeen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || boxSeen)
            return;
        boxSeen = true;
        Settle();
        Save(box, at + QStringLiteral("-errorbox"));
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    form->Edit1->SetText("12a");
    try {
        form->BitBtn1Click(form->BitBtn1);
    } catch (...) {
        vcl::Application->HandleException(form.get());
    }
    poll.stop();
    if (!boxSeen) {
        std::fprintf(stderr, "no error box at %d\n", ppi);
        ++g_failures;
    }
    window->hide();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_states OUT_DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication::StartUp(argc, argv);
    g_out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_out);
    rtl::ReloadDecimalSeparator("C", "C");
    for (int ppi : {96, 120, 144})
        RenderAt(ppi);
    return g_failures == 0 ? 0 : 1;
}
