/*
 * Supplies the built-in robot models: one table holds the numbers for each model and a second maps
 * the same codes to functions that build the matching class. A caller passes a code to create,
 * which finds the factory entry and runs that class's constructor; the constructor looks its own
 * row up with findValues and hands it to setModelValues. A new model therefore needs a table row,
 * a class and a factory entry, with the code spelled the same in all three places. The tables are
 * constant, so lookups share no changing state.
 */
#include "RyRobotModels.h"

#include <cstring>

#include "RyRobotModelValues.h"
#include "RyUtil.h"

namespace
{
// Short name for the table below. Its rows are filled by position, so a member added to or moved
// within RyRobotModelValues shifts the meaning of the values after it in the rows.
typedef RyRobotModelValues V;

// Shared groups of the table.
const double ANGLE = 0.001534; // 2 pi / 4096: radians of one angle unit
// Shared by the rows except field-gps, which writes 1.5 in this place.
const double GYRO = 1.626;
// Movement overrides 0: the limits stored in the controller are used.
const V::Movement FLASH = {true, true, 0, 0, 0, 0, 0, 0};
const V::Accessories NO_BUMPERS = {false, 5, false, 5, false, false};
// Rows with a laser start with true instead and write out their own port and the values after it,
// so changing this group leaves them as they are.
const V::Laser NO_LASER = {false, "COM3", false, true, 0, 0, 0};
const V::Gps NO_GPS = {0, 0, "COM2", "standard", 9600};

// The one table of built-in models. Values are our own choice for each
// model: plausible sizes, speeds and sensor layouts of indoor robots.
const V MODELS[] = {
  // code          size: radius diag width length front rear   speeds: vel rvel lat
  //   conversions: angle dist vel range diff vel2   drive: move lat baud io
  //   movement overrides   accessories   laser   gps   units: sonar layout ir   gyro
  {"scout", {220, 120, 380, 440, 0, 0}, {1200, 300, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0061, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, NO_LASER, NO_GPS, {8, V::FRONT8, 0}, GYRO},
  {"scout-lx", {220, 120, 380, 440, 0, 0}, {1200, 300, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0061, 20}, {true, false, 115200, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyS2", false, true, 160, 0, 0}, NO_GPS,
   {8, V::FRONT8, 0}, GYRO},
  {"scout-sh", {200, 110, 360, 400, 210, 190}, {1100, 300, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0064, 20}, {true, false, 38400, false},
   FLASH, {true, 5, true, 5, false, false}, NO_LASER, NO_GPS, {8, V::FRONT8, 0}, GYRO},
  {"pilot", {260, 130, 480, 520, 0, 0}, {1500, 360, 0},
   {ANGLE, 0.826, 1.0, 0.268, 0.0056, 20}, {true, false, 38400, false},
   FLASH, {true, 5, true, 5, false, false}, NO_LASER, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"pilot-lx", {260, 130, 480, 520, 0, 0}, {1500, 360, 0},
   {ANGLE, 0.826, 1.0, 0.268, 0.0056, 20}, {true, false, 115200, false},
   FLASH, {true, 5, true, 5, false, false}, {true, "/dev/ttyS2", false, true, 18, 0, 0},
   NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"pilot-dx", {260, 130, 480, 520, 0, 0}, {1500, 360, 0},
   {ANGLE, 0.826, 1.0, 0.268, 0.0056, 20}, {true, false, 38400, true},
   FLASH, {true, 5, true, 5, true, false}, NO_LASER, NO_GPS, {16, V::FRONT_REAR16, 4}, GYRO},
  {"pilot-at", {330, 160, 500, 630, 0, 0}, {1400, 300, 0},
   {ANGLE, 0.465, 1.0, 0.268, 0.0050, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyS2", false, true, 160, 7, 0},
   {-160, 0, "/dev/ttyS3", "novatel", 19200}, {16, V::FRONT_REAR16, 0}, GYRO},
  {"courier", {280, 140, 490, 560, 300, 260}, {1800, 360, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0052, 20}, {false, false, 115200, true},
   {true, true, 900, 150, 600, 800, 200, 200}, {true, 7, true, 5, false, false},
   {true, "/dev/ttyS1", false, true, 130, 0, 0}, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"courier-lx", {280, 140, 490, 560, 300, 260}, {1800, 360, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0052, 20}, {false, false, 115200, true},
   {true, true, 900, 150, 600, 800, 200, 200}, {true, 7, true, 5, false, false},
   {true, "/dev/ttyS1", true, true, 130, 0, 0}, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"courier-hd", {300, 150, 520, 600, 320, 280}, {1200, 250, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0049, 20}, {false, false, 115200, true},
   {true, true, 700, 120, 400, 600, 150, 150}, {true, 7, true, 5, false, false},
   {true, "/dev/ttyS1", false, true, 150, 0, 0}, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"hauler", {400, 200, 700, 900, 480, 420}, {1000, 200, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0040, 4}, {false, false, 115200, true},
   {true, true, 750, 100, 300, 500, 100, 100}, {true, 7, true, 7, false, false},
   {true, "/dev/ttyS1", false, false, 260, 0, 0}, NO_GPS, {32, V::RING32, 0}, GYRO},
  {"hauler-lx", {400, 200, 700, 900, 480, 420}, {1000, 200, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0040, 4}, {false, false, 115200, true},
   {true, true, 750, 100, 300, 500, 100, 100}, {true, 7, true, 7, false, false},
   {true, "/dev/ttyS1", true, false, 260, 0, 180}, NO_GPS, {32, V::RING32, 0}, GYRO},
  {"hauler-xl", {450, 220, 760, 1000, 520, 480}, {900, 180, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0037, 4}, {false, false, 115200, true},
   {true, true, 650, 90, 250, 450, 90, 90}, {true, 7, true, 7, false, false},
   {true, "/dev/ttyS1", false, false, 290, 0, 0}, NO_GPS, {32, V::RING32, 0}, GYRO},
  {"ringbot", {240, 240, 480, 480, 0, 0}, {1100, 300, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0062, 20}, {true, false, 38400, false},
   FLASH, {true, 6, true, 6, false, false}, NO_LASER, NO_GPS, {24, V::RING24, 0}, GYRO},
  {"ringbot-lx", {240, 240, 480, 480, 0, 0}, {1100, 300, 0},
   {ANGLE, 1.0, 1.0, 1.0, 0.0062, 20}, {true, false, 115200, false},
   FLASH, {true, 6, true, 6, false, false}, {true, "/dev/ttyS2", false, true, 90, 0, 0},
   NO_GPS, {24, V::RING24, 0}, GYRO},
  {"tower", {300, 300, 600, 600, 0, 0}, {900, 240, 0},
   {ANGLE, 1.0, 1.0, 0.268, 0.0052, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, NO_LASER, NO_GPS, {31, V::RING31, 0}, GYRO},
  {"tower-lx", {300, 300, 600, 600, 0, 0}, {900, 240, 0},
   {ANGLE, 1.0, 1.0, 0.268, 0.0052, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyS2", false, true, 120, 0, 0}, NO_GPS,
   {31, V::RING31, 0}, GYRO},
  {"omni", {300, 150, 560, 600, 0, 0}, {1500, 360, 700},
   {ANGLE, 1.0, 1.0, 1.0, 0.0050, 20}, {true, true, 115200, false},
   {true, true, 1000, 180, 500, 800, 150, 150}, {true, 5, true, 5, false, false},
   {true, "/dev/ttyS1", false, true, 200, 0, 0}, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"guide", {250, 120, 420, 480, 0, 0}, {1000, 240, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0058, 20}, {true, false, 38400, false},
   FLASH, {true, 5, false, 5, false, false}, NO_LASER, NO_GPS, {7, V::FRONT7, 0}, GYRO},
  {"guide-lx", {250, 120, 420, 480, 0, 0}, {1000, 240, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0058, 20}, {true, false, 38400, false},
   FLASH, {true, 5, false, 5, false, false}, {true, "/dev/ttyS2", false, true, 140, 0, 0},
   NO_GPS, {7, V::FRONT7, 0}, GYRO},
  {"patrol", {330, 160, 520, 650, 0, 0}, {1400, 300, 0},
   {ANGLE, 0.465, 1.0, 0.268, 0.0050, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, NO_LASER, {0, 0, "/dev/ttyS3", "standard", 9600},
   {16, V::FRONT_REAR16, 0}, GYRO},
  {"patrol-lx", {330, 160, 520, 650, 0, 0}, {1400, 300, 0},
   {ANGLE, 0.465, 1.0, 0.268, 0.0050, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyS2", false, true, 160, 7, 0},
   {-140, 0, "/dev/ttyS3", "trimble", 38400}, {16, V::FRONT_REAR16, 0}, GYRO},
  {"field", {350, 170, 550, 700, 0, 0}, {1600, 300, 0},
   {0.0015, 0.465, 1.0, 0.268, 0.0045, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, NO_LASER, {-200, 0, "/dev/ttyS3", "novatel", 9600},
   {8, V::FRONT8, 0}, GYRO},
  {"field-lx", {350, 170, 550, 700, 0, 0}, {1600, 300, 0},
   {0.0015, 0.465, 1.0, 0.268, 0.0045, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyS2", false, true, 250, 0, 0},
   {-200, 0, "/dev/ttyS3", "novatel", 9600}, {8, V::FRONT8, 0}, GYRO},
  {"field-gps", {350, 170, 550, 700, 0, 0}, {1600, 300, 0},
   {0.0015, 0.465, 1.0, 0.268, 0.0045, 20}, {true, false, 38400, false},
   FLASH, NO_BUMPERS, NO_LASER, {-200, 0, "/dev/ttyS3", "trimble", 38400},
   {8, V::FRONT8, 0}, 1.5},
  {"lab", {200, 100, 360, 400, 0, 0}, {800, 200, 0},
   {0.0015, 1.0, 1.0, 1.0, 0.0065, 20}, {true, false, 0, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyUSB0", false, false, 120, 0, 0}, NO_GPS,
   {0, V::NO_SONAR, 0}, GYRO},
  {"lab-lx", {200, 100, 360, 400, 0, 0}, {800, 200, 0},
   {0.0015, 1.0, 1.0, 1.0, 0.0065, 20}, {true, false, 0, false},
   FLASH, NO_BUMPERS, {true, "/dev/ttyUSB0", true, false, 120, 0, 0}, NO_GPS,
   {0, V::NO_SONAR, 0}, GYRO},
  {"tray", {240, 120, 420, 480, 0, 0}, {900, 240, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0058, 20}, {true, false, 38400, false},
   FLASH, {true, 5, false, 5, true, false}, NO_LASER, NO_GPS, {8, V::FRONT8, 0}, GYRO},
  {"tray-lx", {240, 120, 420, 480, 0, 0}, {900, 240, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0058, 20}, {true, false, 38400, true},
   FLASH, {true, 5, false, 5, true, true}, {true, "/dev/ttyS2", false, true, 150, 0, 0},
   NO_GPS, {8, V::FRONT8, 4}, GYRO},
  {"tray-ir", {240, 120, 420, 480, 0, 0}, {900, 240, 0},
   {ANGLE, 0.485, 1.0, 0.268, 0.0058, 20}, {true, false, 38400, true},
   FLASH, {true, 5, false, 5, true, true}, NO_LASER, NO_GPS, {8, V::FRONT8, 4}, GYRO},
  {"docker", {270, 135, 460, 540, 0, 0}, {1200, 300, 0},
   {ANGLE, 1.0, 1.2, 1.0, 0.0054, 20}, {true, false, 38400, false},
   FLASH, {true, 5, true, 5, false, false}, NO_LASER, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"docker-lx", {270, 135, 460, 540, 0, 0}, {1200, 300, 0},
   {ANGLE, 1.0, 1.2, 1.0, 0.0054, 20}, {true, false, 115200, false},
   FLASH, {true, 5, true, 5, false, false}, {true, "/dev/ttyS2", false, true, 150, 0, 0},
   NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"trolley", {320, 160, 540, 640, 340, 300}, {1000, 200, 0},
   {ANGLE, 1.0, 1.2, 1.0, 0.0048, 4}, {false, false, 115200, false},
   {true, true, 800, 120, 400, 600, 120, 120}, {true, 7, true, 7, false, false},
   NO_LASER, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"trolley-lx", {320, 160, 540, 640, 340, 300}, {1000, 200, 0},
   {ANGLE, 1.0, 1.2, 1.0, 0.0048, 4}, {false, false, 115200, false},
   {true, true, 800, 120, 400, 600, 120, 120}, {true, 7, true, 7, false, false},
   {true, "/dev/ttyS1", false, true, 230, 0, 0}, NO_GPS, {16, V::FRONT_REAR16, 0}, GYRO},
  {"mule", {420, 210, 720, 950, 0, 0}, {800, 150, 0},
   {ANGLE, 1.0, 1.2, 1.0, 0.0040, 4}, {false, false, 115200, false},
   {true, true, 600, 90, 250, 450, 80, 80}, {true, 7, true, 7, false, false},
   {true, "/dev/ttyS1", false, true, 300, 0, 0}, NO_GPS, {32, V::RING32, 0}, GYRO},
};

// Taken from the table itself, so a new row is counted without further edits. The 35 rows present
// give valid indexes 0 to 34.
const int MODEL_COUNT = static_cast<int>(sizeof(MODELS) / sizeof(MODELS[0]));

// Gives the constructors one common function type, which a plain table can store, since C++ has no
// pointer to a constructor. The object is new on each call and belongs to whoever receives it.
template <class T> RyRobotParams *make()
{
  return new T;
}

// Pairs a code with the function that builds its class. The object is made when create is called,
// so filling the table constructs no robot parameters.
struct Factory
{
  const char *code;
  RyRobotParams *(*create)();
};

// Holds the same codes as MODELS, in the same order. The order has no effect on lookup, but a code
// present in one table alone would be listed and not creatable, or creatable with no values to
// load.
const Factory FACTORIES[] = {
  {"scout", &make<RyRobotScout>},
  {"scout-lx", &make<RyRobotScoutLx>},
  {"scout-sh", &make<RyRobotScoutSh>},
  {"pilot", &make<RyRobotPilot>},
  {"pilot-lx", &make<RyRobotPilotLx>},
  {"pilot-dx", &make<RyRobotPilotDx>},
  {"pilot-at", &make<RyRobotPilotAt>},
  {"courier", &make<RyRobotCourier>},
  {"courier-lx", &make<RyRobotCourierLx>},
  {"courier-hd", &make<RyRobotCourierHd>},
  {"hauler", &make<RyRobotHauler>},
  {"hauler-lx", &make<RyRobotHaulerLx>},
  {"hauler-xl", &make<RyRobotHaulerXl>},
  {"ringbot", &make<RyRobotRingbot>},
  {"ringbot-lx", &make<RyRobotRingbotLx>},
  {"tower", &make<RyRobotTower>},
  {"tower-lx", &make<RyRobotTowerLx>},
  {"omni", &make<RyRobotOmni>},
  {"guide", &make<RyRobotGuide>},
  {"guide-lx", &make<RyRobotGuideLx>},
  {"patrol", &make<RyRobotPatrol>},
  {"patrol-lx", &make<RyRobotPatrolLx>},
  {"field", &make<RyRobotField>},
  {"field-lx", &make<RyRobotFieldLx>},
  {"field-gps", &make<RyRobotFieldGps>},
  {"lab", &make<RyRobotLab>},
  {"lab-lx", &make<RyRobotLabLx>},
  {"tray", &make<RyRobotTray>},
  {"tray-lx", &make<RyRobotTrayLx>},
  {"tray-ir", &make<RyRobotTrayIr>},
  {"docker", &make<RyRobotDocker>},
  {"docker-lx", &make<RyRobotDockerLx>},
  {"trolley", &make<RyRobotTrolley>},
  {"trolley-lx", &make<RyRobotTrolleyLx>},
  {"mule", &make<RyRobotMule>},
};
} // namespace

// Compares without regard to case, so "Scout-LX" builds the scout-lx model. A null or unknown
// subtype gives nullptr, which the caller must test for. Otherwise the caller owns the returned
// object, whose model values were already loaded by its constructor.
RyRobotParams *RyRobotModels::create(const char *subtype)
{
  if (subtype == nullptr)
    return nullptr;
  for (const Factory &factory : FACTORIES)
    if (RyUtil::compareNoCase(factory.code, subtype) == 0)
      return factory.create();
  return nullptr;
}

int RyRobotModels::getCount()
{
  return MODEL_COUNT;
}

// Meant to be used with getCount: indexes from 0 to count - 1 give codes in table order, and
// anything outside gives nullptr. The string is a literal in the table, so callers must not free
// it.
const char *RyRobotModels::getCode(int index)
{
  if (index < 0 || index >= MODEL_COUNT)
    return nullptr;
  return MODELS[index].code;
}

// Matches case exactly, unlike create: "Scout" finds no row here. The null test sits inside the
// loop condition, so a null code passes over the rows and ends at nullptr. The result points into
// the static table, so it stays valid and must not be deleted.
const RyRobotModelValues *RyRobotModels::findValues(const char *code)
{
  for (const V &model : MODELS)
    if (code != nullptr && std::strcmp(model.code, code) == 0)
      return &model;
  return nullptr;
}

// The model constructors below share this pattern. The literal has to match a MODELS code exactly,
// case included, because the result of findValues is dereferenced at once. Renaming a code in the
// table therefore means changing the literal here and the factory entry too.
RyRobotScout::RyRobotScout()
{
  setModelValues(*RyRobotModels::findValues("scout"));
}
RyRobotScout::~RyRobotScout() = default;

// Its row is the scout row with two changes: 115200 instead of 38400 baud, and a laser on
// /dev/ttyS2.
RyRobotScoutLx::RyRobotScoutLx()
{
  setModelValues(*RyRobotModels::findValues("scout-lx"));
}
RyRobotScoutLx::~RyRobotScoutLx() = default;

// This row gives separate front and rear lengths. Where a row does so, the two add up to the full
// length, here 210 + 190 = 400; keep that sum when editing one of them. The other rows leave both
// at 0.
RyRobotScoutSh::RyRobotScoutSh()
{
  setModelValues(*RyRobotModels::findValues("scout-sh"));
}
RyRobotScoutSh::~RyRobotScoutSh() = default;

RyRobotPilot::RyRobotPilot()
{
  setModelValues(*RyRobotModels::findValues("pilot"));
}
RyRobotPilot::~RyRobotPilot() = default;

// Adds a laser to the pilot row and raises the baud rate to 115200; sizes, speeds and sonar are
// the same.
RyRobotPilotLx::RyRobotPilotLx()
{
  setModelValues(*RyRobotModels::findValues("pilot-lx"));
}
RyRobotPilotLx::~RyRobotPilotLx() = default;

// Differs from the pilot row in the io column, one accessory flag and an ir count of 4. It keeps
// 38400 baud and has no laser.
RyRobotPilotDx::RyRobotPilotDx()
{
  setModelValues(*RyRobotModels::findValues("pilot-dx"));
}
RyRobotPilotDx::~RyRobotPilotDx() = default;

// Not a pilot with extras: size, speeds and two conversion factors differ as well, the bumpers are
// gone, and both laser and GPS are set.
RyRobotPilotAt::RyRobotPilotAt()
{
  setModelValues(*RyRobotModels::findValues("pilot-at"));
}
RyRobotPilotAt::~RyRobotPilotAt() = default;

// This row has false in the move column and gives its own movement values in place of FLASH, so an
// edit to FLASH does not reach it.
RyRobotCourier::RyRobotCourier()
{
  setModelValues(*RyRobotModels::findValues("courier"));
}
RyRobotCourier::~RyRobotCourier() = default;

// Equal to the courier row but for the third laser value, so other changes to one row usually
// belong in both.
RyRobotCourierLx::RyRobotCourierLx()
{
  setModelValues(*RyRobotModels::findValues("courier-lx"));
}
RyRobotCourierLx::~RyRobotCourierLx() = default;

// Larger and slower than courier, with smaller movement overrides to match: 700 in the first
// number instead of 900.
RyRobotCourierHd::RyRobotCourierHd()
{
  setModelValues(*RyRobotModels::findValues("courier-hd"));
}
RyRobotCourierHd::~RyRobotCourierHd() = default;

// Its vel2 column is 4 where the rows above have 20. Wheel speeds are divided by that factor
// before sending, so the same speed gives a byte five times as large.
RyRobotHauler::RyRobotHauler()
{
  setModelValues(*RyRobotModels::findValues("hauler"));
}
RyRobotHauler::~RyRobotHauler() = default;

// Shares the hauler row except for two laser values: the third is true and the last is 180.
RyRobotHaulerLx::RyRobotHaulerLx()
{
  setModelValues(*RyRobotModels::findValues("hauler-lx"));
}
RyRobotHaulerLx::~RyRobotHaulerLx() = default;

RyRobotHaulerXl::RyRobotHaulerXl()
{
  setModelValues(*RyRobotModels::findValues("hauler-xl"));
}
RyRobotHaulerXl::~RyRobotHaulerXl() = default;

// A round body: radius and diagonal are both 240, half of the 480 width and length. The four
// numbers have to change together; the tower rows follow the same rule with 300 and 600.
RyRobotRingbot::RyRobotRingbot()
{
  setModelValues(*RyRobotModels::findValues("ringbot"));
}
RyRobotRingbot::~RyRobotRingbot() = default;

RyRobotRingbotLx::RyRobotRingbotLx()
{
  setModelValues(*RyRobotModels::findValues("ringbot-lx"));
}
RyRobotRingbotLx::~RyRobotRingbotLx() = default;

RyRobotTower::RyRobotTower()
{
  setModelValues(*RyRobotModels::findValues("tower"));
}
RyRobotTower::~RyRobotTower() = default;

// Adds a laser to the tower row but, unlike ringbot-lx, stays at 38400 baud.
RyRobotTowerLx::RyRobotTowerLx()
{
  setModelValues(*RyRobotModels::findValues("tower-lx"));
}
RyRobotTowerLx::~RyRobotTowerLx() = default;

// The one row with lateral motion: true in the lat column and a lateral speed of 700. The other
// rows hold false and 0 there.
RyRobotOmni::RyRobotOmni()
{
  setModelValues(*RyRobotModels::findValues("omni"));
}
RyRobotOmni::~RyRobotOmni() = default;

RyRobotGuide::RyRobotGuide()
{
  setModelValues(*RyRobotModels::findValues("guide"));
}
RyRobotGuide::~RyRobotGuide() = default;

// The guide row plus a laser on /dev/ttyS2, with the baud rate unchanged.
RyRobotGuideLx::RyRobotGuideLx()
{
  setModelValues(*RyRobotModels::findValues("guide-lx"));
}
RyRobotGuideLx::~RyRobotGuideLx() = default;

RyRobotPatrol::RyRobotPatrol()
{
  setModelValues(*RyRobotModels::findValues("patrol"));
}
RyRobotPatrol::~RyRobotPatrol() = default;

// Differs from patrol in two groups, not one: it gains a laser, and its GPS has another offset,
// type and baud rate.
RyRobotPatrolLx::RyRobotPatrolLx()
{
  setModelValues(*RyRobotModels::findValues("patrol-lx"));
}
RyRobotPatrolLx::~RyRobotPatrolLx() = default;

// The field rows write 0.0015 as the angle factor instead of using ANGLE, so a change to that
// constant leaves them alone.
RyRobotField::RyRobotField()
{
  setModelValues(*RyRobotModels::findValues("field"));
}
RyRobotField::~RyRobotField() = default;

RyRobotFieldLx::RyRobotFieldLx()
{
  setModelValues(*RyRobotModels::findValues("field-lx"));
}
RyRobotFieldLx::~RyRobotFieldLx() = default;

// Carries no laser, uses a trimble GPS at 38400 baud where field has a novatel at 9600, and has
// its own gyro factor.
RyRobotFieldGps::RyRobotFieldGps()
{
  setModelValues(*RyRobotModels::findValues("field-gps"));
}
RyRobotFieldGps::~RyRobotFieldGps() = default;

// The lab rows have no sonar, so the count is 0 and the layout NO_SONAR; the two must agree. Their
// baud column is 0.
RyRobotLab::RyRobotLab()
{
  setModelValues(*RyRobotModels::findValues("lab"));
}
RyRobotLab::~RyRobotLab() = default;

RyRobotLabLx::RyRobotLabLx()
{
  setModelValues(*RyRobotModels::findValues("lab-lx"));
}
RyRobotLabLx::~RyRobotLabLx() = default;

RyRobotTray::RyRobotTray()
{
  setModelValues(*RyRobotModels::findValues("tray"));
}
RyRobotTray::~RyRobotTray() = default;

RyRobotTrayLx::RyRobotTrayLx()
{
  setModelValues(*RyRobotModels::findValues("tray-lx"));
}
RyRobotTrayLx::~RyRobotTrayLx() = default;

// Matches tray-lx without the laser: both have the io column set, the last accessory flag set and
// an ir count of 4, which plain tray lacks.
RyRobotTrayIr::RyRobotTrayIr()
{
  setModelValues(*RyRobotModels::findValues("tray-ir"));
}
RyRobotTrayIr::~RyRobotTrayIr() = default;

// The docker, trolley and mule rows use a velocity factor of 1.2; the others have 1.0.
RyRobotDocker::RyRobotDocker()
{
  setModelValues(*RyRobotModels::findValues("docker"));
}
RyRobotDocker::~RyRobotDocker() = default;

RyRobotDockerLx::RyRobotDockerLx()
{
  setModelValues(*RyRobotModels::findValues("docker-lx"));
}
RyRobotDockerLx::~RyRobotDockerLx() = default;

RyRobotTrolley::RyRobotTrolley()
{
  setModelValues(*RyRobotModels::findValues("trolley"));
}
RyRobotTrolley::~RyRobotTrolley() = default;

// Keeps the trolley row and replaces NO_LASER with a laser on /dev/ttyS1.
RyRobotTrolleyLx::RyRobotTrolleyLx()
{
  setModelValues(*RyRobotModels::findValues("trolley-lx"));
}
RyRobotTrolleyLx::~RyRobotTrolleyLx() = default;

// Has the lowest rotational speed in the table, 150, and leaves front and rear lengths at 0
// although the body is 950 long.
RyRobotMule::RyRobotMule()
{
  setModelValues(*RyRobotModels::findValues("mule"));
}
RyRobotMule::~RyRobotMule() = default;
