/*
 * Keeps the voice controls and the robot's audio data in step, in both directions. Reports from
 * the audio data run through updateVoice(), which enables and sets the controls; user actions run
 * through the handle slots, which pass the new state to the audio data. Setting a control emits
 * the same signal as a user's action, so myIsUpdating is raised during updateVoice() and makes
 * those slots return early. The audio data is held by a guarded pointer that turns null when the
 * object goes, so the slots fetch and test it on each call.
 */
#include "KwERobotVoiceBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "RyQAction.h"
#include "RyQActionsRobot.h"
#include "RyQAudioData.h"
#include "RyQLabel.h"
#include "RyQToolButton.h"

namespace
{
// Slider steps for the whole level range of 0 to 1, so one step is 0.01: slider value 37 stands
// for level 0.37.
const int LEVEL_STEPS = 100;
} // namespace

KwERobotVoiceBox::KwERobotVoiceBox(RyQAudioData *audio, RyQActionsRobot *robotActions,
                                   QWidget *parent)
  : QWidget(parent), myAudio(audio)
{
  setObjectName(QStringLiteral("voiceBox"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto *buttonRow = new QWidget(this);
  auto *buttonLayout = new QHBoxLayout(buttonRow);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->setSpacing(2);
  buttonLayout->addWidget(new RyQLabel(tr("Voice:  "), buttonRow));
  // The action makes its own button inside the row, so it has to be searched for afterwards. The
  // Talk button does not exist yet and cannot be mistaken for it. Without robot actions, or when
  // no tool button is found, myListenButton stays null.
  if (robotActions != nullptr && robotActions->getListenAction()->addTo(buttonRow))
  {
    const QList<QToolButton *> made = buttonRow->findChildren<QToolButton *>();
    myListenButton = made.isEmpty() ? nullptr : made.last();
  }
  myTalkButton = new RyQToolButton(buttonRow, "talkBtn");
  myTalkButton->setText(tr("&Talk"));
  myTalkButton->setCheckable(true);
  myTalkButton->setToolTip(tr("Talk to the robot"));
  myTalkButton->setWhatsThis(tr("<p>Turn on this button to send the sound of this computer's "
                                "microphone to the robot.  A push-to-talk switch (see "
                                "Preferences, Comm) turns it on while the switch is held.</p>"));
  connect(myTalkButton, &QToolButton::toggled, this, &KwERobotVoiceBox::handleTalkToggled);
  buttonLayout->addWidget(myTalkButton);
  buttonLayout->addStretch(1);
  layout->addWidget(buttonRow);

  auto *levels = new QGridLayout();
  levels->setContentsMargins(0, 0, 0, 0);
  levels->setSpacing(4);
  layout->addLayout(levels);
  myVolumeSlider =
      makeLevelSlider(tr("Volume:"), tr("The robot's speaker volume"), "volumeSlider");
  myRecordLevelSlider = makeLevelSlider(tr("Record level:"),
                                        tr("The robot's microphone record level"),
                                        "recordLevelSlider");
  int row = 0;
  // The accessible name given in makeLevelSlider() doubles as the visible label; volume lands in
  // row 0, record level in row 1.
  for (QSlider *slider : {myVolumeSlider, myRecordLevelSlider})
  {
    levels->addWidget(new RyQLabel(slider->accessibleName(), this), row, 0);
    levels->addWidget(slider, row, 1);
    ++row;
  }
  // Both signals are needed. During a drag valueChanged arrives while the slider is down and is
  // ignored, and sliderReleased then sends the final value once. Keys and the wheel move the
  // slider without holding it, so for them valueChanged does the sending.
  connect(myVolumeSlider, &QSlider::valueChanged, this, &KwERobotVoiceBox::handleVolumeChanged);
  connect(myVolumeSlider, &QSlider::sliderReleased, this,
          &KwERobotVoiceBox::handleVolumeChanged);
  connect(myRecordLevelSlider, &QSlider::valueChanged, this,
          &KwERobotVoiceBox::handleRecordLevelChanged);
  connect(myRecordLevelSlider, &QSlider::sliderReleased, this,
          &KwERobotVoiceBox::handleRecordLevelChanged);

  if (audio != nullptr)
  {
    connect(audio, &RyQAudioData::dataChanged, this, &KwERobotVoiceBox::updateVoice);
    connect(audio, &RyQAudioData::talkModeChanged, this, &KwERobotVoiceBox::updateVoice);
  }
  updateVoice();
}

KwERobotVoiceBox::~KwERobotVoiceBox() = default;

bool KwERobotVoiceBox::hasVoice(RyQAudioData *audio)
{
  return audio != nullptr && (audio->serverCanServeAudio() || audio->serverCanPlayAudio() ||
                              audio->canSetServerVolume() || audio->canSetServerRecordLevel());
}

QSlider *KwERobotVoiceBox::makeLevelSlider(const QString &label, const QString &toolTip,
                                           const char *name)
{
  auto *slider = new QSlider(Qt::Horizontal, this);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(0, LEVEL_STEPS);
  slider->setPageStep(LEVEL_STEPS / 10);
  slider->setToolTip(toolTip);
  slider->setAccessibleName(label);
  return slider;
}

// A negative level leaves the slider where it was.
void KwERobotVoiceBox::showLevel(QSlider *slider, double level)
{
  // Never while the user holds the slider: the report would pull it away.
  if (level < 0 || slider->isSliderDown())
    return;
  // Rounds to the nearest step and clamps: 0.256 gives 26, and a report of 1.3 gives 100.
  const int value = qBound(0, static_cast<int>(std::lround(level * LEVEL_STEPS)), LEVEL_STEPS);
  if (slider->value() != value)
    slider->setValue(value);
}

// Without audio data everything is disabled and Talk is switched off. A level that cannot be set
// is not read either, so its disabled slider keeps its last position.
void KwERobotVoiceBox::updateVoice()
{
  RyQAudioData *audio = myAudio.data();
  myIsUpdating = true;
  const bool canTalk = audio != nullptr && audio->canTalk();
  myTalkButton->setEnabled(canTalk);
  myTalkButton->setChecked(audio != nullptr && audio->isTalking());
  if (canTalk)
    myTalkButton->setToolTip(tr("Talk to the robot"));
  else if (audio != nullptr && audio->serverCanPlayAudio())
    myTalkButton->setToolTip(tr("No sound device to talk with"));
  else
    myTalkButton->setToolTip(tr("The robot takes no sound"));
  const bool canSetVolume = audio != nullptr && audio->canSetServerVolume();
  myVolumeSlider->setEnabled(canSetVolume);
  if (canSetVolume)
    showLevel(myVolumeSlider, audio->getServerVolume());
  const bool canSetLevel = audio != nullptr && audio->canSetServerRecordLevel();
  myRecordLevelSlider->setEnabled(canSetLevel);
  if (canSetLevel)
    showLevel(myRecordLevelSlider, audio->getServerRecordLevel());
  myIsUpdating = false;
}

// Sends only a real change of state, then reads the state back through updateVoice(). If talking
// did not start, the button therefore returns to what the audio data reports.
void KwERobotVoiceBox::handleTalkToggled(bool isOn)
{
  RyQAudioData *audio = myAudio.data();
  if (myIsUpdating || audio == nullptr)
    return;
  if (audio->canTalk() && audio->isTalking() != isOn)
    audio->setTalking(isOn);
  updateVoice();
}

void KwERobotVoiceBox::handleVolumeChanged()
{
  RyQAudioData *audio = myAudio.data();
  if (myIsUpdating || audio == nullptr || myVolumeSlider->isSliderDown())
    return;
  // The cast comes before the division because integer division would turn every value below 100
  // into 0.
  audio->setServerVolume(static_cast<double>(myVolumeSlider->value()) / LEVEL_STEPS);
}

void KwERobotVoiceBox::handleRecordLevelChanged()
{
  RyQAudioData *audio = myAudio.data();
  if (myIsUpdating || audio == nullptr || myRecordLevelSlider->isSliderDown())
    return;
  audio->setServerRecordLevel(static_cast<double>(myRecordLevelSlider->value()) / LEVEL_STEPS);
}
