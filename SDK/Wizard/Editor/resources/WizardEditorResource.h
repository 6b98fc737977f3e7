// Texts and numbers of the WizardEditor plug-in.
#pragma once

#define WIZARDEDITOR_NAME u"WizardEditor"
