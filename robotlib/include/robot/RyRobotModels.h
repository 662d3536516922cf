#ifndef RYROBOTMODELS_H
#define RYROBOTMODELS_H

#include "RyRobotParams.h"

struct RyRobotModelValues;

/// The built-in robot models: one parameter set class per model, each named
/// by a code such as a robot reports as its subtype. Their values are the
/// one table in RyRobotModels.cpp.
class RyRobotModels
{
public:
  /// A new parameter set of the model whose code equals the subtype
  /// (ignoring case), owned by the caller; null when no code matches.
  static RyRobotParams *create(const char *subtype);
  /// The number of models and the code of each.
  static int getCount();
  static const char *getCode(int index);
  /// The values of the model with that code (exact), or null.
  static const RyRobotModelValues *findValues(const char *code);

private:
  RyRobotModels() = delete;
};

// The model sets. Each puts its model's values over the base defaults.
class RyRobotScout : public RyRobotParams
{
public:
  RyRobotScout();
  ~RyRobotScout() override;
};
class RyRobotScoutLx : public RyRobotParams
{
public:
  RyRobotScoutLx();
  ~RyRobotScoutLx() override;
};
class RyRobotScoutSh : public RyRobotParams
{
public:
  RyRobotScoutSh();
  ~RyRobotScoutSh() override;
};
class RyRobotPilot : public RyRobotParams
{
public:
  RyRobotPilot();
  ~RyRobotPilot() override;
};
class RyRobotPilotLx : public RyRobotParams
{
public:
  RyRobotPilotLx();
  ~RyRobotPilotLx() override;
};
class RyRobotPilotDx : public RyRobotParams
{
public:
  RyRobotPilotDx();
  ~RyRobotPilotDx() override;
};
class RyRobotPilotAt : public RyRobotParams
{
public:
  RyRobotPilotAt();
  ~RyRobotPilotAt() override;
};
class RyRobotCourier : public RyRobotParams
{
public:
  RyRobotCourier();
  ~RyRobotCourier() override;
};
class RyRobotCourierLx : public RyRobotParams
{
public:
  RyRobotCourierLx();
  ~RyRobotCourierLx() override;
};
class RyRobotCourierHd : public RyRobotParams
{
public:
  RyRobotCourierHd();
  ~RyRobotCourierHd() override;
};
class RyRobotHauler : public RyRobotParams
{
public:
  RyRobotHauler();
  ~RyRobotHauler() override;
};
class RyRobotHaulerLx : public RyRobotParams
{
public:
  RyRobotHaulerLx();
  ~RyRobotHaulerLx() override;
};
class RyRobotHaulerXl : public RyRobotParams
{
public:
  RyRobotHaulerXl();
  ~RyRobotHaulerXl() override;
};
class RyRobotRingbot : public RyRobotParams
{
public:
  RyRobotRingbot();
  ~RyRobotRingbot() override;
};
class RyRobotRingbotLx : public RyRobotParams
{
public:
  RyRobotRingbotLx();
  ~RyRobotRingbotLx() override;
};
class RyRobotTower : public RyRobotParams
{
public:
  RyRobotTower();
  ~RyRobotTower() override;
};
class RyRobotTowerLx : public RyRobotParams
{
public:
  RyRobotTowerLx();
  ~RyRobotTowerLx() override;
};
class RyRobotOmni : public RyRobotParams
{
public:
  RyRobotOmni();
  ~RyRobotOmni() override;
};
class RyRobotGuide : public RyRobotParams
{
public:
  RyRobotGuide();
  ~RyRobotGuide() override;
};
class RyRobotGuideLx : public RyRobotParams
{
public:
  RyRobotGuideLx();
  ~RyRobotGuideLx() override;
};
class RyRobotPatrol : public RyRobotParams
{
public:
  RyRobotPatrol();
  ~RyRobotPatrol() override;
};
class RyRobotPatrolLx : public RyRobotParams
{
public:
  RyRobotPatrolLx();
  ~RyRobotPatrolLx() override;
};
class RyRobotField : public RyRobotParams
{
public:
  RyRobotField();
  ~RyRobotField() override;
};
class RyRobotFieldLx : public RyRobotParams
{
public:
  RyRobotFieldLx();
  ~RyRobotFieldLx() override;
};
class RyRobotFieldGps : public RyRobotParams
{
public:
  RyRobotFieldGps();
  ~RyRobotFieldGps() override;
};
class RyRobotLab : public RyRobotParams
{
public:
  RyRobotLab();
  ~RyRobotLab() override;
};
class RyRobotLabLx : public RyRobotParams
{
public:
  RyRobotLabLx();
  ~RyRobotLabLx() override;
};
class RyRobotTray : public RyRobotParams
{
public:
  RyRobotTray();
  ~RyRobotTray() override;
};
class RyRobotTrayLx : public RyRobotParams
{
public:
  RyRobotTrayLx();
  ~RyRobotTrayLx() override;
};
class RyRobotTrayIr : public RyRobotParams
{
public:
  RyRobotTrayIr();
  ~RyRobotTrayIr() override;
};
class RyRobotDocker : public RyRobotParams
{
public:
  RyRobotDocker();
  ~RyRobotDocker() override;
};
class RyRobotDockerLx : public RyRobotParams
{
public:
  RyRobotDockerLx();
  ~RyRobotDockerLx() override;
};
class RyRobotTrolley : public RyRobotParams
{
public:
  RyRobotTrolley();
  ~RyRobotTrolley() override;
};
class RyRobotTrolleyLx : public RyRobotParams
{
public:
  RyRobotTrolleyLx();
  ~RyRobotTrolleyLx() override;
};
class RyRobotMule : public RyRobotParams
{
public:
  RyRobotMule();
  ~RyRobotMule() override;
};

#endif
