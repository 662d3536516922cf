/*
 * Keeps one complete item style per editor state and poses as a single style: the colour, brush,
 * pen and dimension calls are forwarded to the style of the current state. setCurrentState()
 * switches between them and emits prefsChanged(), since the getters may answer differently from
 * then on. All styles are seeded from one normal style, and state 0 stands in for that normal
 * style when a clone or a default set is built. The settings hooks are empty.
 */
#include "RyQMapItemEditorUserPrefs.h"

#include "RyQGlobal.h"

namespace {
// Runs in the initialiser list, before the constructor body can check normalPrefs, so null has to
// be handled here.
QString groupOf(RyQMapItemUserPrefs *prefs)
{
  return (prefs != nullptr) ? prefs->getGroup() : QString();
}
} // namespace

RyQMapItemEditorUserPrefs::RyQMapItemEditorUserPrefs(RyQMapItemUserPrefs *normalPrefs,
                                                     bool isPersistent, QObject *parent,
                                                     const char *name)
  : RyQMapItemUserPrefs(groupOf(normalPrefs), isPersistent, parent, name), myCurrentState(0)
{
  RYQ_ASSERT(normalPrefs != NULL);
  for (int state = 0; state < STATE_COUNT; ++state)
  {
    // Each style is a non-persistent child of this set, so QObject deletes it along with the set.
    // Its empty group is replaced by that of normalPrefs in copyFrom().
    myItemPrefsArray[state] = new RyQMapItemUserPrefs(QString(), false, this);
    if (normalPrefs != nullptr)
      myItemPrefsArray[state]->copyFrom(normalPrefs);
  }
}

RyQMapItemEditorUserPrefs::~RyQMapItemEditorUserPrefs() = default;

int RyQMapItemEditorUserPrefs::getCurrentState() { return myCurrentState; }

void RyQMapItemEditorUserPrefs::setCurrentState(int state)
{
  // The state indexes the styles: one outside them is refused.
  if (!RYQ_ASSERT((state >= 0) && (state < STATE_COUNT)))
    return;
  myCurrentState = state;
  emit prefsChanged();
}

RyQMapItemUserPrefs *RyQMapItemEditorUserPrefs::getItemPrefs(int state)
{
  if (state < 0 || state >= STATE_COUNT)
    return nullptr;
  return myItemPrefsArray[state];
}

// The index needs no range check: myCurrentState starts at 0 and setCurrentState() refuses values
// outside the array.
RyQMapItemUserPrefs *RyQMapItemEditorUserPrefs::currentPrefs()
{
  RyQMapItemUserPrefs *prefs = myItemPrefsArray[myCurrentState];
  RYQ_ASSERT(myItemPrefsArray[myCurrentState] != NULL);
  return prefs;
}

const QColor &RyQMapItemEditorUserPrefs::getColor(ColorId id)
{
  static const QColor BLACK(Qt::black);
  RyQMapItemUserPrefs *prefs = currentPrefs();
  return (prefs != nullptr) ? prefs->getColor(id) : BLACK;
}

Qt::BrushStyle RyQMapItemEditorUserPrefs::getBrushStyle()
{
  RyQMapItemUserPrefs *prefs = currentPrefs();
  return (prefs != nullptr) ? prefs->getBrushStyle() : Qt::SolidPattern;
}

Qt::PenStyle RyQMapItemEditorUserPrefs::getPenStyle()
{
  RyQMapItemUserPrefs *prefs = currentPrefs();
  return (prefs != nullptr) ? prefs->getPenStyle() : Qt::SolidLine;
}

int RyQMapItemEditorUserPrefs::getDimension()
{
  RyQMapItemUserPrefs *prefs = currentPrefs();
  return (prefs != nullptr) ? prefs->getDimension() : 0;
}

void RyQMapItemEditorUserPrefs::setColor(ColorId id, const QColor &color)
{
  if (RyQMapItemUserPrefs *prefs = currentPrefs())
    prefs->setColor(id, color);
}

void RyQMapItemEditorUserPrefs::setBrushStyle(Qt::BrushStyle style)
{
  if (RyQMapItemUserPrefs *prefs = currentPrefs())
    prefs->setBrushStyle(style);
}

void RyQMapItemEditorUserPrefs::setPenStyle(Qt::PenStyle style)
{
  if (RyQMapItemUserPrefs *prefs = currentPrefs())
    prefs->setPenStyle(style);
}

void RyQMapItemEditorUserPrefs::setDimension(int dim)
{
  if (RyQMapItemUserPrefs *prefs = currentPrefs())
    prefs->setDimension(dim);
}

// Copies state by state and leaves myCurrentState alone, so the set goes on showing the state it
// showed before. A plain item style or null fails the cast and changes nothing.
bool RyQMapItemEditorUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQMapItemEditorUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  for (int state = 0; state < STATE_COUNT; ++state)
  {
    if (myItemPrefsArray[state] != nullptr)
      myItemPrefsArray[state]->copyFrom(prefs->myItemPrefsArray[state]);
  }
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQMapItemEditorUserPrefs::clone()
{
  RyQMapItemUserPrefs *normalPrefs = getItemPrefs(0);
  if (!RYQ_ASSERT(normalPrefs != NULL))
    return nullptr;
  // The constructor fills every state from state 0; copyFrom() then puts in each state's own
  // style. The copy starts at state 0, whatever state is current here.
  auto *copy = new RyQMapItemEditorUserPrefs(normalPrefs, false);
  copy->RyQMapItemEditorUserPrefs::copyFrom(this);
  return copy;
}

// Spreads the present style of state 0, edits included, over all states instead of going back to
// built-in colours.
RyQUserPrefs *RyQMapItemEditorUserPrefs::createDefault()
{
  RyQMapItemUserPrefs *normalPrefs = getItemPrefs(0);
  if (!RYQ_ASSERT(normalPrefs != NULL))
    return nullptr;
  return new RyQMapItemEditorUserPrefs(normalPrefs, false);
}

QString RyQMapItemEditorUserPrefs::getGroup() { return QString(); }

void RyQMapItemEditorUserPrefs::doSaveState(QSettings *) {}

void RyQMapItemEditorUserPrefs::doReadState(QSettings *) {}
