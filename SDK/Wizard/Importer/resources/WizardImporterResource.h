// Texts and numbers of the WizardImporter plug-in.
#pragma once

#define WIZARDIMPORTER_NAME u"WizardImporter"
