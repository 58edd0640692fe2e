// The yardstick for irg2008's start-up: a bare Qt window with the same
// controls at the same places, built in code, with no framework of ours.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget, and since window is declared after
    // it, the window is destroyed first.
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    // The fonts the calculator ends up with: Liberation Sans at its pixel heights.
    auto font = [](int pixels, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        // The height is given in pixels, not points, so it does not change with the screen's
        // resolution.
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    };
    QWidget window;
    window.setFont(font(11, false));
    window.setWindowTitle(QStringLiteral("Form1"));
    // A fixed size keeps the window from being stretched, so the absolute places below stay right
    // without a layout.
    window.setFixedSize(273, 192);
    window.move(192, 124);
    auto band = [&window, &font](int top, int height, const QString& caption) {
        auto* panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(3);
        panel->setGeometry(0, top, 273, height);
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, panel);
            // The label is inset by the frame's 3 pixels on each side: 273 - 6 = 267 wide, and 41
            // - 6 = 35 high in the title band.
            label->setGeometry(3, 3, 267, height - 6);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(font(19, false));
        }
        return panel;
    };
    band(0, 41, QStringLiteral("Calcul I.R.G   Barame 2008"));
    QFrame* input = band(40, 72, QString());
    // Places count from the band that is the widget's parent: the edit at y 8 in the band at 40
    // stands at 48 in the window. The parent also deletes the widget, so nothing here is freed by
    // hand.
    auto place = [&font](QWidget* w, int x, int y, int width, int height, int pixels) {
        w->setGeometry(x, y, width, height);
        w->setFont(font(pixels, true));
    };
    place(new QLabel(QStringLiteral("Le Montant Imposabl :"), input), 5, 19, 152, 16, 13);
    place(new QLineEdit(QStringLiteral("0.00"), input), 162, 8, 102, 28, 16);
    place(new QPushButton(QStringLiteral("&Calcul"), input), 96, 41, 109, 25, 13);
    QFrame* result = band(112, 41, QString());
    place(new QLabel(QStringLiteral("La Valeur de l 'IRG : "), result), 4, 11, 169, 20, 16);
    place(new QLabel(QStringLiteral("0.00"), result), 195, 11, 36, 20, 16);
    QFrame* buttons = band(153, 36, QString());
    place(new QPushButton(QStringLiteral("Effacer"), buttons), 4, 6, 83, 24, 13);
    place(new QPushButton(QStringLiteral("Fermer"), buttons), 88, 6, 92, 24, 13);
    place(new QPushButton(QStringLiteral("A propos"), buttons), 181, 6, 88, 24, 13);
    window.show();
    return QApplication::exec();
}
