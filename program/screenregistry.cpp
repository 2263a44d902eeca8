#include "program/screenregistry.h"

#include "app/screenops.h"
#include "exercises/exerciseregistry.h"
#include "screens/learners/frmsiyousya.h"
#include "screens/records/frmkekka.h"
#include "screens/score/frmtokuten.h"
#include "screens/title/frmhyosi.h"

void register_all_screens(const DataFolder &data)
{
    ScreenOps &ops = screens();
    ops.register_screen(ScreenName::title, [] { return new frmhyosi; });
    ops.register_screen(ScreenName::score, [] { return new frmtokuten; });
    ops.register_screen(ScreenName::records, [data] { return new frmkekka(data); });
    ops.register_screen(ScreenName::learners, [data] { return new frmsiyousya(data); });
    register_exercises();
}
