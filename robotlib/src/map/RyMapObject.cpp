#include "RyMapObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyMapInterface.h"
#include "RyMapObjects.h"
#include "RyUtil.h"

namespace
{
const char WITH_HEADING[] = "WithHeading";

std::string withoutQuotes(const char *text)
{
  size_t len = std::strlen(text);
  if (len > 1 && text[0] == '"' && text[len - 1] == '"')
    return std::string(text + 1, len - 2);
  return text;
}
}

RyMapObject *RyMapObject::createFromArgs(RyArgumentBuilder *arg, const char *lineText)
{
  if (arg == nullptr)
    return nullptr;
  if (arg->getCount() < 7)
  {
    // The line may be a peer's.
    RyLog::log(RyLog::Terse, "RyMapObject: '%s' insufficient arguments '%s'",
               RyMapObjects::DEFAULT_KEYWORD, RyLog::escaped(arg->getFullString()).c_str());
    return nullptr;
  }
  arg->joinQuoted(false);
  size_t count = arg->getCount();
  if (count < 7)
    return nullptr;

  bool hasFromTo = count >= 11;
  RyPose fromPose;
  RyPose toPose;
  if (hasFromTo)
  {
    if (!arg->isDoubleAt(7) || !arg->isDoubleAt(8) || !arg->isDoubleAt(9) ||
        !arg->isDoubleAt(10))
      return nullptr;
    fromPose.setPose(arg->getDoubleAt(7), arg->getDoubleAt(8));
    toPose.setPose(arg->getDoubleAt(9), arg->getDoubleAt(10));
  }
  if (!arg->isDoubleAt(1) || !arg->isDoubleAt(2) || !arg->isDoubleAt(3))
    return nullptr;
  RyPose pose(arg->getDoubleAt(1), arg->getDoubleAt(2), arg->getDoubleAt(3));

  std::string description = withoutQuotes(arg->getArg(4));
  std::string name = withoutQuotes(arg->getArg(6));
  RyMapObject *object = new RyMapObject(arg->getArg(0), pose, description.c_str(),
                                        arg->getArg(5), name.c_str(), hasFromTo,
                                        fromPose, toPose);
  size_t extra = hasFromTo ? 11 : 7;
  if (count > extra)
    object->setDescription(withoutQuotes(arg->getArg(extra)).c_str());
  if (lineText != nullptr)
  {
    // The fields as the line held them, when the text splits as the
    // arguments did; each is kept only if it reads back as what was read.
    const std::vector<std::string> fields = RyMapInterface::fieldsAsWritten(lineText);
    if (fields.size() == count)
    {
      auto asRead = [](const std::string &field, const std::string &text) {
        std::string back;
        if (RyMapInterface::readQuotedField(field, &back) && back == text &&
            field != RyMapInterface::quoteText(text))
          return field;
        return std::string();
      };
      object->setTextsAsRead(asRead(fields[count > extra ? extra : 4], object->myDescription),
                             asRead(fields[6], object->myName));
    }
    // The whole line, for as long as the object stays as it was read,
    // where the writer would not give it back (a text with a line break in
    // it is no line).
    if ((object->formatText() != lineText) && std::strpbrk(lineText, "\r\n") == nullptr)
      object->myLineAsRead = lineText;
  }
  return object;
}

void RyMapObject::setTextsAsRead(const std::string &description, const std::string &name)
{
  myDescriptionAsRead = description;
  myNameAsRead = name;
  myLineAsRead.clear();
  myTextStart = 0;
  myText.clear();
}

void RyMapObject::keepKeywordAsRead(const char *line, const char *arguments, const char *keyword)
{
  if (line == nullptr || arguments == nullptr || keyword == nullptr)
    return;
  // Most lines begin with the keyword and one blank: they are told apart
  // in place, without a copy, since a map's objects are read through here.
  // (Of such a line's length, the arguments are the rest of it: a reader
  // takes them from after the blank, and a carriage return it dropped
  // would make the line longer.)
  const size_t lineLength = std::strlen(line);
  const size_t argumentsLength = std::strlen(arguments);
  if (lineLength < argumentsLength)
    return;
  const size_t startLength = lineLength - argumentsLength;
  const size_t keywordLength = std::strlen(keyword);
  if (startLength == keywordLength + 1 && std::strncmp(line, keyword, keywordLength) == 0 &&
      line[keywordLength] == ' ')
    return;
  if (std::memcmp(line + startLength, arguments, argumentsLength) != 0)
    return;
  // The whole line, its text being what the object gives (as it was read,
  // or as it is written anew where that is the same).
  const std::string asRead(line, lineLength);
  if (myTextStart == 0 && RyMapInterface::isLineKeptAsRead(asRead) &&
      RyMapInterface::isLineOfKeyword(asRead.substr(0, startLength), keyword) &&
      asRead.compare(startLength, std::string::npos, toString()) == 0)
  {
    myLineAsRead = asRead;
    myTextStart = static_cast<unsigned short>(startLength);
    myText.clear();
  }
}

void RyMapObject::lineText(const char *keyword, std::string *line) const
{
  // The line's first word is its keyword: no copy of it is needed.
  if (myTextStart > 0 && RyMapInterface::isLineOfKeyword(myLineAsRead, keyword))
  {
    *line = myLineAsRead;
    return;
  }
  *line = keyword != nullptr ? keyword : "";
  *line += ' ';
  *line += toString();
}

RyMapObject::RyMapObject(const char *type, RyPose pose, const char *description,
                         const char *iconName, const char *name, bool hasFromTo,
                         RyPose fromPose, RyPose toPose)
  : myType(type != nullptr ? type : ""),
    myName(name != nullptr ? name : ""),
    myDescription(description != nullptr ? description : ""),
    myPose(pose),
    myIconName(iconName != nullptr ? iconName : ""),
    myHasFromTo(hasFromTo),
    myFromPose(fromPose),
    myToPose(toPose)
{
  size_t suffixLen = std::strlen(WITH_HEADING);
  if (!myHasFromTo && myType.size() > suffixLen &&
      myType.compare(myType.size() - suffixLen, suffixLen, WITH_HEADING) == 0)
    myBaseType = myType.substr(0, myType.size() - suffixLen);

  if (myHasFromTo)
  {
    double x[4];
    double y[4];
    turnCorner(myFromPose.getX(), myFromPose.getY(), &x[0], &y[0]);
    turnCorner(myToPose.getX(), myFromPose.getY(), &x[1], &y[1]);
    turnCorner(myToPose.getX(), myToPose.getY(), &x[2], &y[2]);
    turnCorner(myFromPose.getX(), myToPose.getY(), &x[3], &y[3]);
    for (int i = 0; i < 4; i++)
      myEdgeSegments.push_back(RyLineSegment(x[i], y[i], x[(i + 1) % 4], y[(i + 1) % 4]));
  }
}

RyMapObject::RyMapObject(const RyMapObject &other) = default;
RyMapObject &RyMapObject::operator=(const RyMapObject &other) = default;
RyMapObject::~RyMapObject() {}

void RyMapObject::turnCorner(double x, double y, double *xOut, double *yOut) const
{
  double th = myPose.getTh() * M_PI / 180.0;
  double c = std::cos(th);
  double s = std::sin(th);
  *xOut = x * c - y * s;
  *yOut = x * s + y * c;
}

void RyMapObject::setDescription(const char *description)
{
  myDescription = description != nullptr ? description : "";
  myLineAsRead.clear();
  myTextStart = 0;
  myText.clear();
}

RyPose RyMapObject::getRegionCenter() const
{
  if (!myHasFromTo)
    return myPose;
  double x;
  double y;
  turnCorner((myFromPose.getX() + myToPose.getX()) / 2.0,
             (myFromPose.getY() + myToPose.getY()) / 2.0, &x, &y);
  return RyPose(x, y, 0);
}

RyPose RyMapObject::toMapFrame(const RyPose &point) const
{
  if (!myHasFromTo)
    return RyPose(point.getX(), point.getY(), 0);
  double x;
  double y;
  turnCorner(point.getX(), point.getY(), &x, &y);
  return RyPose(x, y, 0);
}

const char *RyMapObject::toString() const
{
  if (myText.empty())
    myText = !myLineAsRead.empty() ? myLineAsRead.substr(myTextStart) : formatText();
  return myText.c_str();
}

std::string RyMapObject::formatText() const
{
  char numbers[1024];
  // The heading reads back as the same value (see RyUtil::fixedRealText).
  snprintf(numbers, sizeof(numbers), "%.0f %.0f %s", myPose.getX(), myPose.getY(),
           RyUtil::fixedRealText(myPose.getTh()).c_str());
  std::string text = myType + " " + numbers + " " +
                     RyMapInterface::quoteText(myDescription, myDescriptionAsRead) + " " +
                     myIconName + " " + RyMapInterface::quoteText(myName, myNameAsRead);
  if (myHasFromTo)
  {
    snprintf(numbers, sizeof(numbers), " %.0f %.0f %.0f %.0f", myFromPose.getX(),
             myFromPose.getY(), myToPose.getX(), myToPose.getY());
    text += numbers;
  }
  return text;
}

size_t RyMapObject::maxTextLength(const char *keyword, const char *type, const char *iconName,
                                  bool hasFromTo)
{
  // Blanks between the fields: after the keyword, the type, x, y, the
  // heading, the description and the icon name; four quotes.
  size_t others = std::strlen(keyword != nullptr ? keyword : "") +
                  std::strlen(type != nullptr ? type : "") +
                  std::strlen(iconName != nullptr ? iconName : "") + 7 + 4 +
                  2 * MAX_COORD_TEXT + MAX_HEADING_TEXT;
  if (hasFromTo)
    others += 4 * (1 + MAX_COORD_TEXT);
  return RyMapInterface::roomForTexts(others);
}

size_t RyMapObject::maxTextWords(bool hasFromTo)
{
  return RyMapInterface::MAX_LINE_WORDS - (hasFromTo ? 9 : 5);
}

void RyMapObject::log(const char *intro) const
{
  // The object may be a peer's: its texts are logged escaped.
  RyLog::log(RyLog::Terse, "%s%s%s%s", intro != nullptr ? intro : "",
             intro != nullptr ? " " : "", RyMapObjects::DEFAULT_KEYWORD,
             RyLog::escaped(toString()).c_str());
}

bool RyMapObject::operator<(const RyMapObject &other) const
{
  const RyPose &mine = myHasFromTo ? myFromPose : myPose;
  const RyPose &theirs = other.myHasFromTo ? other.myFromPose : other.myPose;
  return mine < theirs;
}
