// Texts and numbers of the WizardGenerator plug-in.
#pragma once

#define WIZARDGENERATOR_NAME u"WizardGenerator"
