#ifndef RYQCAMERATESTSUPPORT_H
#define RYQCAMERATESTSUPPORT_H

// A robot's camera collection as a server would describe it, for the
// camera and video producers' tests.

#include <QString>
#include <initializer_list>
#include <utility>

#include "RyQCameraCollectionData.h"
#include "RyQTestClient.h"

/// The collection of robot 5 with one camera, its requests recorded under
/// their generic names and offered by the test connection.
inline RyQCameraCollectionData *
makeCameraCollection(RyQTestClient *client, const QString &camera,
                     std::initializer_list<std::pair<const char *, const char *>> commands)
{
  auto *collection = new RyQCameraCollectionData(5);
  collection->addCamera(camera, "ptz", "", "");
  for (const auto &command : commands)
  {
    collection->addCameraCommand(camera, command.first, command.second, 0);
    client->offer({command.second});
  }
  return collection;
}

#endif // RYQCAMERATESTSUPPORT_H
