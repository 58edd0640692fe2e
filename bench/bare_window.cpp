// The yardstick for irg2008's start-up: a bare Qt window with the same
// controls at the same places, built in code, with no framework of ours.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setFixedSize(273, 192);
    window.move(192, 124);
    auto band = [&window](int top, int height, const QString& caption) {
        auto* panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(3);
        panel->setGeometry(0, top, 273, height);
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, panel);
            label->setGeometry(3, 3, 267, height - 6);
            label->setAlignment(Qt::AlignCenter);
        }
        return panel;
    };
    band(0, 41, QStringLiteral("Calcul I.R.G   Barame 2008"));
    QFrame* input = band(40, 72, QString());
    (new QLabel(QStringLiteral("Le Montant Imposabl :"), input))->setGeometry(5, 19, 152, 16);
    (new QLineEdit(QStringLiteral("0.00"), input))->setGeometry(162, 8, 102, 28);
    (new QPushButton(QStringLiteral("&Calcul"), input))->setGeometry(96, 41, 109, 25);
    QFrame* result = band(112, 41, QString());
    (new QLabel(QStringLiteral("La Valeur de l 'IRG : "), result))->setGeometry(4, 11, 169, 20);
    (new QLabel(QStringLiteral("0.00"), result))->setGeometry(195, 11, 36, 20);
    QFrame* buttons = band(153, 36, QString());
    (new QPushButton(QStringLiteral("Effacer"), buttons))->setGeometry(4, 6, 83, 24);
    (new QPushButton(QStringLiteral("Fermer"), buttons))->setGeometry(88, 6, 92, 24);
    (new QPushButton(QStringLiteral("A propos"), buttons))->setGeometry(181, 6, 88, 24);
    window.show();
    return QApplication::exec();
}
