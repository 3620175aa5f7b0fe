#pragma once
#include <memory>

#include "model/DaoTabelas.h"

// Owner of one data-access object. Creating it prepares the object's mirror (empty, with its
// fields); destroying it frees the object and with it the mirror any window shows.
class TBaseController {
public:
    virtual ~TBaseController();
    TBaseController(const TBaseController &) = delete;
    TBaseController &operator=(const TBaseController &) = delete;

    TDaoBDE *Dao() const { return FDao.get(); }

protected:
    // Takes the object and runs AfterConstruction.
    explicit TBaseController(std::unique_ptr<TDaoBDE> dao);
    // Re-creates the mirror empty from its definitions (emptied and reopened when that fails).
    virtual void AfterConstruction();
    virtual void BeforeDestruction();

private:
    std::unique_ptr<TDaoBDE> FDao;
};

// One controller per served table; its field refers to the same object as Dao().
#define LUMEXO_CONTROLLER(Classe, ClasseDao, campo) \
    class Classe : public TBaseController { \
    public: \
        Classe() : Classe(new ClasseDao) {} \
        ClasseDao *const campo; \
\
    private: \
        explicit Classe(ClasseDao *dao) : TBaseController(std::unique_ptr<TDaoBDE>(dao)), campo(dao) {} \
    };

LUMEXO_CONTROLLER(TCAD_P_DESTController, TCAD_P_DESTDaoBDE, daoP_DEST)
LUMEXO_CONTROLLER(TCOR_MOVCONTController, TCOR_MOVCONTDaoBDE, daoMOVCONT)
LUMEXO_CONTROLLER(TPAG_TITULOSController, TPAG_TITULOSDaoBDE, daoTITULOS)
LUMEXO_CONTROLLER(TREC_DUPLICController, TREC_DUPLICDaoBDE, daoDUPLIC)
LUMEXO_CONTROLLER(TEST_NOTAECController, TEST_NOTAECDaoBDE, daoNOTAEC)
LUMEXO_CONTROLLER(TEST_RQCABECAController, TEST_RQCABECADaoBDE, daoRQCABECA)
LUMEXO_CONTROLLER(TEST_INECController, TEST_INECDaoBDE, daoINEC)
LUMEXO_CONTROLLER(TVEN_FATURACController, TVEN_FATURACDaoBDE, daoFATURAC)
LUMEXO_CONTROLLER(TVEN_NOTACController, TVEN_NOTACDaoBDE, daoNOTAC)
LUMEXO_CONTROLLER(TVEN_NOTACCController, TVEN_NOTACCDaoBDE, daoNOTACC)
LUMEXO_CONTROLLER(TVEN_NOTAIGController, TVEN_NOTAIGDaoBDE, daoNOTAIG)
LUMEXO_CONTROLLER(TVEN_NOTAICMController, TVEN_NOTAICMDaoBDE, daoNOTAICM)
LUMEXO_CONTROLLER(TVEN_NOTAIController, TVEN_NOTAIDaoBDE, daoNOTAI)
LUMEXO_CONTROLLER(TVEN_NOTAIADController, TVEN_NOTAIADDaoBDE, daoNOTAIAD)
LUMEXO_CONTROLLER(TVEN_NOTAICController, TVEN_NOTAICDaoBDE, daoNOTAIC)
LUMEXO_CONTROLLER(TVEN_NOTAIDDController, TVEN_NOTAIDDDaoBDE, daoNOTAIDD)
LUMEXO_CONTROLLER(TVEN_NOTAIDVController, TVEN_NOTAIDVDaoBDE, daoNOTAIDV)
LUMEXO_CONTROLLER(TVEN_NOTARController, TVEN_NOTARDaoBDE, daoNOTAR)
LUMEXO_CONTROLLER(TVEN_NOTAVController, TVEN_NOTAVDaoBDE, daoNOTAV)
LUMEXO_CONTROLLER(TVEN_CONTFRTCController, TVEN_CONTFRTCDaoBDE, daoCONTFRTC)

#undef LUMEXO_CONTROLLER
