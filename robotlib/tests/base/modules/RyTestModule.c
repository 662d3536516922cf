/* A module for the module loader's tests, built in several kinds: the
 * argument given at load is an int that init sets to 1 and exit to 2. */
#include <stdbool.h>
#include <stddef.h>

#if defined(RY_TEST_MODULE_BARE)
int ryTestModuleHasNoEntryPoints(void)
{
  return 0;
}
#else
static int *ourFlag = NULL;

bool umboInitModule(void *robot, void *argument)
{
  (void)robot;
  ourFlag = (int *)argument;
#if defined(RY_TEST_MODULE_FAILING)
  return false;
#else
  if (ourFlag != NULL)
    *ourFlag = 1;
  return true;
#endif
}

#if defined(RY_TEST_MODULE_GOOD) || defined(RY_TEST_MODULE_EXITFAILS)
bool umboExitModule(void)
{
  if (ourFlag != NULL)
    *ourFlag = 2;
#if defined(RY_TEST_MODULE_EXITFAILS)
  return false;
#else
  return true;
#endif
}
#endif
#endif
