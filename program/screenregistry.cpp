#include "program/screenregistry.h"

#include "app/messagebox.h"
#include "app/screenops.h"
#include "exercises/exerciseregistry.h"
#include "kit/exercisescreen.h"
#include "records/historywriter.h"
#include "records/recordssession.h"
#include "screens/learners/frmsiyousya.h"
#include "screens/records/frmkekka.h"
#include "screens/records/recordstexts.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"
#include "teacher/frmyousu.h"

#include <QDir>

#include <memory>
#include <optional>

QString account_spool_folder()
{
    return spool_folder_of(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath());
}

void register_all_screens(DrillServices &services, const DataFolder &data, const QString &spool_folder,
                          FolderState at_start, std::shared_ptr<FolderCheck> check)
{
    ScreenOps &ops = screens();
    const auto spool = std::make_shared<Spool>(spool_folder);
    // one for the run: the score screen stores each drill's result in it, the records screen shows it from there
    const auto records = std::make_shared<RecordsSession>(data, spool);
    // a save that waited for the lock and failed after its records screen was closed is told all the same
    QObject::connect(records.get(), &RecordsSession::failure_untold, [](FileProblem problem, bool spooled) {
        message_for_pupil(nullptr, records_texts::save_failed(problem, spooled), records_texts::erase_title());
    });
    // every answer of every drill, records on or off; its thread also saves what waits in the spool
    const auto history = std::make_shared<HistoryWriter>(data, spool);
    services.history = history;
    QObject::connect(records.get(), &RecordsSession::folder_took_a_save, [weak = std::weak_ptr(history)] {
        if (const auto writer = weak.lock())
            writer->merge_spool_soon();
    });
    // a pupil comes back to the title screen after each drill: a folder mended meanwhile loses its note there
    ops.register_screen(ScreenName::title, [check, known = std::optional<FolderState>(at_start)](
                                               const Handoff &) mutable {
        const FolderState state = known ? *known : check->check();
        known.reset();
        return new frmhyosi(state);
    });
    ops.register_screen(ScreenName::score,
                        [records](const Handoff &handoff) { return new frmtokuten(records, handoff); });
    ops.register_screen(ScreenName::records,
                        [records](const Handoff &handoff) { return new frmkekka(records, handoff); });
    ops.register_screen(ScreenName::learners,
                        [data](const Handoff &handoff) { return new frmsiyousya(data, handoff); });
    ops.register_screen(ScreenName::progress,
                        [data](const Handoff &handoff) { return new frmyousu(data, handoff); });
    register_exercises(services);
}

void register_all_screens(DrillServices &services, const DataFolder &data, const QString &spool)
{
    auto check = std::make_shared<FolderCheck>(data);
    const FolderState now = check->check();
    register_all_screens(services, data, spool, now, std::move(check));
}
