// velmora-workflows-gallery --out DIR: renders the workflows screen in its main states to PNG files,
// offscreen in the master window as the program shows it, on a database in a temporary folder.
#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "tracking/workflowhelper.h"
#include "ui/shell/screengallery.h"
#include "ui/workflows/workflowviewcontroller.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

// One screen state with a database, settings and clock of its own, so that scenes do not mix. The
// order of the members matters: db takes folder, signedIn and clock, and helper takes db and
// defaults, so each must be built before what uses it; on destruction the folder goes last.
struct Scene {
    QTemporaryDir folder;
    // Nothing here moves this clock, so workflows get the same creation date on every run.
    ManualClock clock{1'800'000'000};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    DBManager db{folder.path(), signedIn, clock};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    WorkflowHelper helper{db, defaults, clock, mainQueue()};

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
            // Ids count from 0 and names from 1: the first app of Coding has an id ending in
            // Coding.App0 and the name App 1.
            app->appID = QStringLiteral("org.example.%1.App%2").arg(name).arg(i);
            app->appName = QStringLiteral("App %1").arg(i + 1);
            app->appIcon = QString::fromLatin1(icons[i % 5]);
            helper.addWorkflowApp(workflow, app);
        }
    }

    void render(ScreenGallery& gallery, const QString& name)
    {
        // The lambdas hold `this`, so the scene has to outlive the screen built here.
        auto* screen = new WorkflowViewController(WorkflowServices{[this]() -> DBManager& { return db; },
                                                                   [this] { return &helper; }, defaults, clock, {}});
        screen->resize(700, 620);
        gallery.stage(name, screen, TabIdentifier::WorkFlowTabID);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, QStringLiteral("velmora-workflows-gallery"),
                                                 QStringLiteral("Renders the workflows screen in its main states to PNG files."));
    if (!out)
        return 2;
    ScreenGallery gallery(QStringLiteral("velmora-workflows-gallery"), *out);
    // Scenes stay until main returns, as their screens are saved only at the end. Holding them by
    // pointer keeps each address fixed while the vector grows.
    std::vector<std::unique_ptr<Scene>> scenes;
    auto scene = [&scenes] { return scenes.emplace_back(std::make_unique<Scene>()).get(); };
    scene()->render(gallery, QStringLiteral("workflows-empty"));
    Scene* some = scene();
    some->addWorkflow(QStringLiteral("Coding"), 3);
    some->addWorkflow(QStringLiteral("Writing"), 1);
    some->render(gallery, QStringLiteral("workflows-two"));
    Scene* full = scene();
    full->addWorkflow(QStringLiteral("Everything"), 5);
    full->render(gallery, QStringLiteral("workflows-full"));
    Scene* signedOut = scene();
    // Goes into this scene's own settings before its screen is built; no other scene sets the key
    // here.
    signedOut->defaults.setValue(WorkflowHelper::HaveAnyUserLoggedInKey, true);
    signedOut->render(gallery, QStringLiteral("workflows-signed-out"));
    // The exit code is 0 when everything was saved, 1 when saving failed and 2, above, without an
    // output folder.
    return gallery.saveAll() ? 0 : 1;
}
