#include "RyQClientBaseManager.h"

std::atomic<RyQClientBaseManager *> RyQClientBaseManager::ourIt{nullptr};

RyQClientBaseManager::RyQClientBaseManager() = default;

RyQClientBaseManager::~RyQClientBaseManager() = default;

void RyQClientBaseManager::shutdown()
{
  RyQClientBaseManager *manager = ourIt.load();
  if (manager != nullptr)
    manager->stopRunning();
}
