// velmora-gallery --out DIR [--check]: renders every reusable view in its main states to PNG files, offscreen
// unless QT_QPA_PLATFORM says otherwise; with --check it also looks at each as a user would.
#include "platform/fake/fakeaccessibility.h"
#include "platform/fake/fakeinstalledapplications.h"
#include "widgets/applicationpickerdialog.h"
#include "widgets/clickablelabeltextfield.h"
#include "widgets/commontextfieldview.h"
#include "widgets/crawler.h"
#include "widgets/backgroundview.h"
#include "widgets/errormessageview.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/imageview.h"
#include "widgets/loadfailednote.h"
#include "widgets/materialprogress.h"
#include "widgets/progressbar.h"
#include "widgets/readablecolour.h"
#include "widgets/rotatingarc.h"
#include "widgets/screencheck.h"
#include "widgets/screenpanel.h"
#include "widgets/shootingstars.h"
#include "widgets/speedometerview.h"
#include "widgets/spinner.h"
#include "widgets/starsearnedview.h"
#include "widgets/starview.h"
#include "widgets/staticprogressbar.h"
#include "widgets/taskiconimageview.h"
#include "widgets/useravatarview.h"
#include "widgets/userprofiletextview.h"
#include "widgets/viewwithbgandshadow.h"
#include "widgets/widgetimages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::widgets;

// Where a view is staged: on the screen panel, as the master window shows screens, or on a light panel
// (dialogs and the window's own top and bottom rows).
enum class Panel { Light, Screen };
const QColor lightPanel(0xF7, 0xF8, 0xFA);
const QColor darkPanel = ScreenPanel::backgroundColor();

class Gallery {
public:
    Gallery(QDir out, bool check)
        : m_out(std::move(out))
        , m_check(check)
    {
    }

    // Puts `view` on a panel of `panel` colour, shows it offscreen and keeps it for saving.
    template <typename View>
    View* stage(const QString& name, View* view, QSize size, Panel panel = Panel::Light)
    {
        auto frame = std::make_unique<QWidget>();
        if (panel == Panel::Screen) {
            ScreenPanel::applyPanelLook(frame.get());
        } else {
            frame->setAutoFillBackground(true);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, lightPanel);
            frame->setPalette(palette);
        }
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(12, 12, 12, 12);
        view->setParent(frame.get());
        view->setFixedSize(size);
        layout->addWidget(view, 0, Qt::AlignCenter);
        frame->show();
        m_staged.push_back({name, std::move(frame)});
        return view;
    }

    void settle(int milliseconds = 0)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (timer.elapsed() < milliseconds);
    }

    bool saveAll()
    {
        settle();
        bool ok = true;
        for (auto& [name, frame] : m_staged) {
            const QString path = m_out.filePath(name + QStringLiteral(".png"));
            if (!frame->grab().save(path)) {
                std::fprintf(stderr, "velmora-gallery: cannot write %s\n", qPrintable(path));
                ok = false;
            }
            if (!m_check)
                continue;
            for (const QString& fault : ScreenCheck::faults(frame.get())) {
                std::fprintf(stderr, "velmora-gallery: %s: %s\n", qPrintable(name), qPrintable(fault));
                ok = false;
            }
        }
        std::printf("velmora-gallery: %zu images in %s\n", m_staged.size(), qPrintable(m_out.absolutePath()));
        m_staged.clear();
        return ok;
    }

private:
    QDir m_out;
    bool m_check;
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> m_staged;
};

void hover(QWidget* widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &enter);
}

void stageBanners(Gallery& gallery, platform::FakeAccessibility& permission)
{
    const struct {
        const char* name;
        MessageType type;
        const char* text;
        int seconds;
    } banners[] = {
        {"banner-info", MessageType::Info, "Team updated successfully.", 5},
        {"banner-warning", MessageType::Warning, "Your team goal is not set yet.", 5},
        {"banner-error", MessageType::Error, "Failed. The Internet connection appears to be offline.", 5},
        {"banner-permission", MessageType::Error, "System permissions missing - Configure.", -1},
    };
    for (const auto& banner : banners) {
        auto* view = gallery.stage(QString::fromLatin1(banner.name), new ErrorMessageView, QSize(460, 40));
        view->setBackgroundColor(darkPanel);
        view->setAccessibilityPermission(&permission);
        view->show(QString::fromUtf8(banner.text), banner.type, banner.seconds);
    }
    // What stands in place of a list the server did not give.
    gallery.stage(QStringLiteral("load-failed-note"), new LoadFailedNote(QStringLiteral("Your teams")), QSize(300, 60))
        ->failed();
}

void stageStarsAndGauges(Gallery& gallery)
{
    for (int stars = 0; stars <= 5; ++stars) {
        auto* earned = gallery.stage(QStringLiteral("stars-earned-%1").arg(stars), new StarsEarnedView, QSize(300, 90));
        earned->updateStars(stars * 200);
    }
    for (int count : {0, 5, 20, 23}) {
        auto* lifetime = gallery.stage(QStringLiteral("star-view-%1").arg(count), new StarView, QSize(140, 140));
        lifetime->showStars(count);
    }
    const struct {
        const char* name;
        double percent;
    } gauges[] = {{"gauge-low", 15.0}, {"gauge-medium", 50.0}, {"gauge-high", 90.0}};
    for (const auto& gauge : gauges) {
        auto* meter = gallery.stage(QString::fromLatin1(gauge.name), new SpeedoMeterView, QSize(160, 160));
        meter->rotateNeedle(gauge.percent * 270.0 / 100.0 - 135.0);
    }
    for (int percent : {0, 50, 100}) {
        auto* bar = gallery.stage(QStringLiteral("level-bar-%1").arg(percent), new StaticProgressBar, QSize(200, 10));
        bar->setBackgroundLayerFillColor(QColor(0xD5, 0xD9, 0xE0));
        bar->setProgress(percent);
        auto* strength =
            gallery.stage(QStringLiteral("strength-bar-%1").arg(percent), new StaticProgressBar, QSize(200, 10));
        strength->setBackgroundLayerFillColor(QColor(0xD5, 0xD9, 0xE0));
        strength->setStrengthProgress(percent);
    }
}

template <typename Indicator>
void stageIndeterminate(Gallery& gallery, const QString& name, QSize size, std::vector<IndeterminateAnimation*>& busy)
{
    gallery.stage(name + QStringLiteral("-still"), new Indicator, size);
    auto* running = gallery.stage(name + QStringLiteral("-busy"), new Indicator, size);
    busy.push_back(running);
}

void stageIndicators(Gallery& gallery, std::vector<IndeterminateAnimation*>& busy)
{
    for (int percent : {0, 50, 100}) {
        auto* bar = gallery.stage(QStringLiteral("progress-bar-%1").arg(percent), new ProgressBar, QSize(200, 20));
        bar->setAnimated(false);
        bar->setProgress(percent / 100.0);
        auto* ring = gallery.stage(QStringLiteral("circular-progress-%1").arg(percent), new CircularProgressView,
                                   QSize(100, 100));
        ring->setAnimated(false);
        ring->setProgress(percent / 100.0);
    }
    stageIndeterminate<Spinner>(gallery, QStringLiteral("spinner"), QSize(100, 100), busy);
    stageIndeterminate<ShootingStars>(gallery, QStringLiteral("shooting-stars"), QSize(200, 4), busy);
    stageIndeterminate<RotatingArc>(gallery, QStringLiteral("rotating-arc"), QSize(80, 80), busy);
    stageIndeterminate<Crawler>(gallery, QStringLiteral("crawler"), QSize(80, 80), busy);
    stageIndeterminate<MaterialProgress>(gallery, QStringLiteral("material-progress"), QSize(80, 80), busy);
    stageIndeterminate<Rainbow>(gallery, QStringLiteral("rainbow"), QSize(80, 80), busy);
}

void stageFieldsAndButtons(Gallery& gallery)
{
    auto* field = gallery.stage(QStringLiteral("common-text-field"), new CommonTextFieldView, QSize(240, 30));
    field->fieldName = QStringLiteral("FullName");
    field->placeholderString = QStringLiteral("Full name");
    field->setupView();
    field->commonTextField()->setAccessibleName(QStringLiteral("Full name"));  // as the screen using it names it

    for (const char* state : {"rest", "hover", "editing"}) {
        auto* line = gallery.stage(QStringLiteral("profile-line-%1").arg(QLatin1String(state)), new UserProfileTextView,
                                   QSize(240, 30), Panel::Screen);
        line->textField()->setText(QStringLiteral("Ada Lovelace"));
        line->setupView();
        line->textField()->setAccessibleName(QStringLiteral("Full name"));
        if (qstrcmp(state, "hover") == 0)
            hover(line);
        else if (qstrcmp(state, "editing") == 0)
            line->setEditing(true);
    }

    for (const char* state : {"normal", "hover"}) {
        auto* button = gallery.stage(QStringLiteral("hoverable-button-%1").arg(QLatin1String(state)),
                                     new HoverableImageButton(QStringLiteral("Invite")), QSize(110, 32));
        button->setImage(namedIcon(QStringLiteral("add-picture")));
        button->setHoverImage(namedIcon(QStringLiteral("save-icon")));
        button->rememberOriginalImages();
        if (qstrcmp(state, "hover") == 0)
            hover(button);
        auto* team = gallery.stage(QStringLiteral("team-button-%1").arg(QLatin1String(state)),
                                   new HoverableFlatButtonView, QSize(160, 32), Panel::Screen);
        team->buttonToAdd()->setText(QStringLiteral("Design team"));
        if (qstrcmp(state, "hover") == 0)
            hover(team);
    }

    auto* link = gallery.stage(QStringLiteral("clickable-label"), new ClickableLabelTextField(QStringLiteral("Forgot password?")),
                               QSize(140, 24));
    link->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;")
                            .arg(readableShade(QColor(0x4A, 0x90, 0xD9), lightPanel).name()));

    auto* icon = gallery.stage(QStringLiteral("task-icon"), new TaskIconImageView, QSize(40, 40), Panel::Screen);
    icon->imageView()->setImage(namedImage(QStringLiteral("generic-app"), QSize(64, 64)));

    auto* avatar = gallery.stage(QStringLiteral("avatar"), new UserAvatarView, QSize(140, 170), Panel::Screen);
    avatar->setupAvatarView();
}

void stageBackgrounds(Gallery& gallery)
{
    auto* colour = gallery.stage(QStringLiteral("background-colour"), new BackgroundView, QSize(120, 60));
    colour->setBackgroundColor(QColor(0x4A, 0x90, 0xD9));
    for (bool fit : {true, false}) {
        auto* image = gallery.stage(QStringLiteral("background-image-%1").arg(fit ? "fit" : "fill"),
                                    new BackgroundView, QSize(160, 60));
        image->setBackgroundColor(QColor(0xD5, 0xD9, 0xE0));
        image->setBackgroundImage(namedImage(QStringLiteral("speedometer-dial"), QSize(200, 200)));
        image->setShouldOnlyResizeAspectImage(fit);
    }
    auto* rounded = gallery.stage(QStringLiteral("rounded-background"), new RoundedBackgroundView, QSize(120, 60), Panel::Screen);
    rounded->setBackgroundColor(QColor(Qt::white));
    gallery.stage(QStringLiteral("panel-with-shadow"), new ViewWithBGAndShadow, QSize(160, 60));
}

void stagePicker(Gallery& gallery, const platform::FakeInstalledApplications& apps)
{
    auto* picker = gallery.stage(QStringLiteral("application-picker"), new ApplicationPickerDialog(apps), QSize(360, 320));
    picker->setChecked(QStringLiteral("org.example.Terminal"), true);
    picker->setChecked(QStringLiteral("org.example.Mail"), true);
    auto* searching =
        gallery.stage(QStringLiteral("application-picker-search"), new ApplicationPickerDialog(apps), QSize(360, 320));
    searching->searchField()->setText(QStringLiteral("ma"));
}

}  // namespace

void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says so for every window it cannot size by hints; nothing to act on.
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenNotes);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders every reusable view in its main states to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("DIR"));
    parser.addOption(outOption);
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Also look at every view as a user would: it fails on a window "
                                                        "past the screen's edge, a widget past its window, faint, "
                                                        "cut-off or unnamed texts and controls."));
    parser.addOption(checkOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "velmora-gallery: --out DIR is required\n");
        return 2;
    }
    QDir out(parser.value(outOption));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "velmora-gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    Gallery gallery(out, parser.isSet(checkOption));
    platform::FakeAccessibility permission;
    permission.setTrusted(false);
    const platform::FakeInstalledApplications apps({
        {QStringLiteral("org.example.Editor"), QStringLiteral("Text Editor"), {}, {}, 0},
        {QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), {}, {}, 0},
        {QStringLiteral("org.example.Browser"), QStringLiteral("Web Browser"), {}, {}, 0},
        {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), {}, {}, 0},
        {QStringLiteral("org.example.Calendar"), QStringLiteral("Calendar"), {}, {}, 0},
    });
    std::vector<IndeterminateAnimation*> busy;
    stageBanners(gallery, permission);
    stageStarsAndGauges(gallery);
    stageIndicators(gallery, busy);
    stageFieldsAndButtons(gallery);
    stageBackgrounds(gallery);
    stagePicker(gallery, apps);

    gallery.settle();
    for (auto* indicator : busy)
        indicator->setAnimate(true);
    gallery.settle(400);  // far enough into the motion to show it
    return gallery.saveAll() ? 0 : 1;
}
