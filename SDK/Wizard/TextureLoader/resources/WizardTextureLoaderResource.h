// Texts and numbers of the WizardTextureLoader plug-in.
#pragma once

#define WIZARDTEXTURELOADER_NAME u"WizardTextureLoader"
