// velmora-workflows-gallery --out DIR: renders the workflows screen in its main states to PNG files,
// offscreen, on a database in a temporary folder.
#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "tracking/workflowhelper.h"
#include "ui/workflows/workflowviewcontroller.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace velmora;

namespace {

class InlineExecutor final : public Executor {
public:
    void async(std::function<void()> work) override { work(); }
};

struct Scene {
    QTemporaryDir folder;
    ManualClock clock{1'800'000'000};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    DBManager db{folder.path(), signedIn, clock};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    InlineExecutor main;
    WorkflowHelper helper{db, defaults, clock, main};

    void addWorkflow(const QString& name, int apps)
    {
        static const char* const icons[] = {"utilities-terminal", "accessories-text-editor", "internet-web-browser",
                                            "system-file-manager", "x-office-spreadsheet"};
        auto workflow = std::make_shared<WorkflowInfo>(db);
        workflow->workflowType = WorkflowInfo::UserType;
        workflow->workflowName = name;
        workflow->createdDate = clock.now();
        helper.addWorkflow(workflow);
        for (int i = 0; i < apps; ++i) {
            auto app = std::make_shared<WorkflowAppInfo>(db);
            app->workflowID = workflow->id;
            app->appID = QStringLiteral("org.example.%1.App%2").arg(workflow->id).arg(i);
            app->appName = QStringLiteral("App %1").arg(i + 1);
            app->appIcon = QString::fromLatin1(icons[i % 5]);
            app->insert();
            workflow->workflowApps.push_back(app);
        }
    }

    bool render(const QDir& out, const QString& name)
    {
        WorkflowViewController screen(WorkflowServices{[this]() -> DBManager& { return db; },
                                                       [this] { return &helper; }, defaults, clock, {}});
        screen.resize(700, 620);
        screen.show();
        screen.screenDidAppear();
        QApplication::processEvents();
        const QString path = out.filePath(name + QStringLiteral(".png"));
        const bool saved = screen.grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        return saved;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir")});
    parser.process(app);
    const QDir out(parser.value(QStringLiteral("out")).isEmpty() ? QStringLiteral(".") : parser.value(QStringLiteral("out")));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;

    bool ok = true;
    {
        Scene empty;
        ok &= empty.render(out, QStringLiteral("workflows-empty"));
    }
    {
        Scene some;
        some.addWorkflow(QStringLiteral("Coding"), 3);
        some.addWorkflow(QStringLiteral("Writing"), 1);
        ok &= some.render(out, QStringLiteral("workflows-two"));
    }
    {
        Scene full;
        full.addWorkflow(QStringLiteral("Everything"), 5);
        ok &= full.render(out, QStringLiteral("workflows-full"));
    }
    {
        Scene signedOut;
        signedOut.defaults.setValue(WorkflowHelper::HaveAnyUserLoggedInKey, true);
        ok &= signedOut.render(out, QStringLiteral("workflows-signed-out"));
    }
    return ok ? 0 : 1;
}
