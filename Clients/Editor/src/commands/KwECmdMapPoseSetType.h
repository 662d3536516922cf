#ifndef KWECMDMAPPOSESETTYPE_H
#define KWECMDMAPPOSESETTYPE_H

#include <QString>
#include <list>
#include <memory>

#include "KwECmdMapPose.h"
#include "RyConfigArg.h"

/// Gives a pose object another type: the heading mode of the new type's
/// prototype (and a heading that fits it) and the prototype's parameters,
/// keeping the object's values where name (ignoring case) and kind agree.
/// Undo restores type, heading mode, heading and parameters.  It never
/// merges, and has no text of its own: the property box pushes it inside
/// its own step.
class KwECmdMapPoseSetType : public KwECmdMapPose
{
  Q_OBJECT
public:
  KwECmdMapPoseSetType(RyQMap *map, RyQPoseData *pose, const QString &type);
  ~KwECmdMapPoseSetType() override;

  void doRedo() override;
  void undo() override;

private:
  void apply(const QString &type, int headingMode, double heading, bool hasHeading,
             const std::list<RyConfigArg> *params);

  QString myNewType;
  std::unique_ptr<std::list<RyConfigArg>> myNewParams;
  int myNewHeadingMode = 0;
  double myNewHeading = 0;
  bool myNewHasHeading = true;
  QString myOldType;
  std::unique_ptr<std::list<RyConfigArg>> myOldParams;
  int myOldHeadingMode = 0;
  double myOldHeading = 0;
  bool myOldHasHeading = false;
};

#endif
